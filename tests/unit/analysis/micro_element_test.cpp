#include "analysis/micro_element.h"

#include <gtest/gtest.h>

#include "support/tree_builders.h"

namespace vornix::testing {
namespace {

std::unique_ptr<std::vector<std::string>> names(std::vector<std::string> list) {
  return std::make_unique<std::vector<std::string>>(std::move(list));
}

class MicroElementTest : public ::testing::Test {
 protected:
  ElementDeclaration a{"a", 8, 1, ElementKind::Variable};
  ElementDeclaration c{"c", 4, 1, ElementKind::Variable};
  ElementDeclaration e{"e", 4, 1, ElementKind::Variable};
  MicroOperationMap operations;

  MicroOperation* define(const std::string& name, std::unique_ptr<OperationExpression> body) {
    auto& slot = operations[name];
    slot = std::make_unique<MicroOperation>(name, std::move(body));
    return slot.get();
  }
};

TEST_F(MicroElementTest, InstructionNamesAreUpperCased) {
  MicroInstruction instruction("i1", names({}));
  EXPECT_EQ(instruction.name, "I1");
  EXPECT_EQ(LogicalCondition("x1", std::make_unique<BoolOperandExpression>(whole(&a, "a"))).name,
            "x1");
}

TEST_F(MicroElementTest, LinkResolvesNamesIntoCreationOrder) {
  MicroOperation* y2 = define("y2", assign(whole(&a, "a"), whole(&a, "a")));
  MicroOperation* y1 = define("y1", assign(whole(&a, "a"), whole(&a, "a")));
  MicroInstruction instruction("i1", names({"y1", "missing", "y2", "y1", "Y2"}));
  instruction.link(operations);
  EXPECT_EQ(instruction.operationNames, nullptr);
  EXPECT_EQ(
      std::vector<MicroOperation*>(instruction.operations.begin(), instruction.operations.end()),
      (std::vector<MicroOperation*>{y2, y1}));
}

TEST_F(MicroElementTest, OperationCheckBindsAndMovesEveryReport) {
  MicroOperation* y1 = define("y1", assign(whole(&a, "a"), whole(nullptr, "q")));
  ReportSet target;
  target.nameErrors.push_back(std::make_unique<NameErrorReport>("earlier"));
  y1->check(target);
  y1->check(target);

  EXPECT_EQ(findingsOf(target), (Findings{{"earlier", "q", "q"}, {}, {"a:W", "a:W"}}));
  EXPECT_EQ(target.nameErrors[0]->element(), nullptr);
  EXPECT_EQ(target.nameErrors[1]->element(), y1);
  EXPECT_EQ(target.accessReports[1]->element(), y1);
  EXPECT_NE(target.nameErrors[1], target.nameErrors[2]);
  EXPECT_EQ(findingsOf(y1->reports), Findings{});
}

TEST_F(MicroElementTest, ConditionCheckBindsAndMovesEveryReport) {
  LogicalCondition x1("x1", compare(whole(&a, "a"), whole(&c, "c")));
  ReportSet target;
  x1.check(target);
  EXPECT_EQ(findingsOf(target), (Findings{{}, {"a 8 c 4"}, {"a:R c:R"}}));
  EXPECT_EQ(target.rangeErrors[0]->element(), &x1);
  EXPECT_EQ(target.accessReports[0]->element(), &x1);
  EXPECT_EQ(findingsOf(x1.reports), Findings{});
}

TEST_F(MicroElementTest, InstructionContributesOnlyItsRaces) {
  // y1 has a name error and a width error; with y2 it races on a.
  define("y1", assign(whole(&a, "a"), math(whole(&e, "e"), whole(nullptr, "q"))));
  define("y2", assign(whole(&c, "c"), bits(&a, "a", "3", "0")));
  MicroInstruction instruction("i1", names({"y1", "y2"}));
  instruction.link(operations);

  ReportSet target;
  target.nameErrors.push_back(std::make_unique<NameErrorReport>("earlier"));
  target.portErrors.push_back(std::make_unique<PortErrorReport>(nullptr, nullptr));
  instruction.check(target);

  EXPECT_EQ(findingsOf(target), (Findings{{"earlier"}, {}, {}}));
  EXPECT_EQ(target.portErrors.size(), 1u);
  ASSERT_EQ(target.raceConditions.size(), 1u);
  EXPECT_EQ(target.raceConditions[0]->element(), &instruction);
  EXPECT_EQ(target.raceConditions[0]->elementName, "a");
  EXPECT_EQ(findingsOf(instruction.reports), Findings{});
  EXPECT_TRUE(instruction.reports.raceConditions.empty());
  for (const auto& [name, operation] : operations) {
    EXPECT_EQ(findingsOf(operation->reports), Findings{}) << name;
  }
}

TEST_F(MicroElementTest, InstructionWithNothingLinkedReportsNothing) {
  define("y1", assign(whole(nullptr, "p"), whole(nullptr, "q")));
  MicroInstruction instruction("i1", names({"y9"}));
  instruction.link(operations);
  ReportSet target;
  instruction.check(target);
  EXPECT_EQ(findingsOf(target), Findings{});
  EXPECT_TRUE(target.raceConditions.empty());
}

}  // namespace
}  // namespace vornix::testing
