#include "analysis/generalized_calls.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/expression.h"
#include "analysis/micro_element.h"
#include "analysis/report_builder.h"
#include "specification/element_declaration.h"
#include "specification/general_library.h"

namespace vornix {
namespace {

TEST(ListGeneralizedOperators, FramesTheListingInFileOrder) {
  GeneralLibrary library;
  library.operators = {"sub", "add", "add"};
  std::ostringstream console;
  listGeneralizedOperators(library, console);
  EXPECT_EQ(console.str(),
            "BEGIN OF GENERALS\nGENERAL: sub\nGENERAL: add\nGENERAL: add\nEND OF GENERALS\n");

  std::ostringstream empty;
  listGeneralizedOperators(GeneralLibrary{}, empty);
  EXPECT_EQ(empty.str(), "BEGIN OF GENERALS\nEND OF GENERALS\n");
}

class CheckGeneralizedCallsTest : public ::testing::Test {
 protected:
  CheckGeneralizedCallsTest() { library_.names = {"add"}; }

  // A micro-operation calling `name`, with its access report filed in the store.
  MicroOperation& call(const std::string& operationName, const std::string& name) {
    auto access =
        std::make_unique<ElementAccess>(nullptr, nullptr, std::nullopt, std::nullopt, name);
    const ElementAccess* raw = access.get();
    auto operation = std::make_unique<MicroOperation>(
        operationName, std::make_unique<GeneralizedCallExpression>(std::move(access)));
    fileReport(*operation, {AccessEntry{raw, AccessKind::GeneralizedCall}});
    operations_.push_back(std::move(operation));
    return *operations_.back();
  }

  void fileReport(MicroOperation& operation, std::vector<AccessEntry> entries) {
    auto report = std::make_unique<AccessReport>();
    report->entries = std::move(entries);
    report->setElement(&operation);
    store_.reports.accessReports.push_back(std::move(report));
  }

  GeneralLibrary library_;
  ReportBuilder store_;
  std::vector<std::unique_ptr<MicroOperation>> operations_;
};

TEST_F(CheckGeneralizedCallsTest, ReportsEachUnknownCallInOrder) {
  ElementDeclaration variable("a", 8, 1, ElementKind::Variable);
  ElementAccess read(&variable, nullptr, std::nullopt, std::nullopt, "a");
  call("y1", "add");
  MicroOperation& first = call("y2", "mul");
  call("y3", "add");
  fileReport(*operations_.front(), {AccessEntry{&read, AccessKind::Read}});
  MicroOperation& second = call("y4", "mul");

  std::ostringstream console;
  checkGeneralizedCalls(store_, library_, console);
  EXPECT_EQ(console.str(),
            "GENERAL CHECK: add\nGENERAL CHECK: mul\nGENERAL CHECK: add\nGENERAL CHECK: mul\n");
  ASSERT_EQ(store_.unrecognizedGeneralizedOperators.size(), 2u);
  EXPECT_EQ(store_.unrecognizedGeneralizedOperators[0]->unrecognizedName, "mul");
  EXPECT_EQ(store_.unrecognizedGeneralizedOperators[0]->element(), &first);
  EXPECT_EQ(store_.unrecognizedGeneralizedOperators[1]->element(), &second);
  EXPECT_TRUE(store_.reports.portErrors.empty());
}

TEST_F(CheckGeneralizedCallsTest, AppliesThePortRuleToEveryEntry) {
  ElementDeclaration input("in0", 1, 1, ElementKind::InputPort);
  ElementDeclaration output("out0", 1, 1, ElementKind::OutputPort);
  ElementAccess writeInput(&input, nullptr, std::nullopt, std::nullopt, "in0");
  ElementAccess readOutput(&output, nullptr, std::nullopt, std::nullopt, "out0");
  ElementAccess readInput(&input, nullptr, std::nullopt, std::nullopt, "in0");
  MicroOperation& caller = call("y1", "mul");
  fileReport(caller, {AccessEntry{&writeInput, AccessKind::Write},
                      AccessEntry{&readInput, AccessKind::Read},
                      AccessEntry{&readOutput, AccessKind::Read}});

  std::ostringstream console;
  checkGeneralizedCalls(store_, library_, console);
  EXPECT_EQ(console.str(), "GENERAL CHECK: mul\n");
  ASSERT_EQ(store_.reports.portErrors.size(), 2u);
  EXPECT_EQ(store_.reports.portErrors[0]->misuse->portName, "in0");
  EXPECT_EQ(store_.reports.portErrors[0]->misuse->isOutput, 0);
  EXPECT_EQ(store_.reports.portErrors[1]->misuse->portName, "out0");
  EXPECT_EQ(store_.reports.portErrors[1]->misuse->isOutput, 1);
  EXPECT_EQ(store_.reports.portErrors[1]->element(), &caller);
}

}  // namespace
}  // namespace vornix
