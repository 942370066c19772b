#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/expression.h"
#include "analysis/micro_element.h"
#include "frontend/parser_stack.h"
#include "specification/element_declaration.h"
#include "support/frontend_session.h"

namespace vornix {
namespace {

using testing::FrontendSession;

const std::string kInstructions = "Micro Instructions:\nY1 = y1 y2\nY2 = y3\n\n";
const std::string kConditionHeader = "Logical Conditions: File Draw\n";

std::string program(const std::string& operations, const std::string& conditions = "") {
  return kInstructions + "Micro Operations:\n" + operations + "\n" + kConditionHeader + conditions;
}

class ParserBuildTest : public ::testing::Test {
 protected:
  void parse(const std::string& text, int expected = 0) {
    session_.reset();
    session_ = std::make_unique<FrontendSession>(text);
    for (const char* name : {"a", "b", "c", "d", "m", "f"}) {
      session_->declarations.addDeclaration(
          std::make_unique<ElementDeclaration>(name, 8, 0, ElementKind::Variable));
    }
    ASSERT_EQ(session_->parse(), expected) << session_->output();
    EXPECT_TRUE(session_->errorLines().empty()) << session_->output();
  }
  ReportBuilder& store() { return session_->store; }
  DeclarationTable& declarations() { return session_->declarations; }
  MicroOperation& operation(const std::string& name) { return *store().microOperations.at(name); }
  const AssignmentExpression& assignment(const std::string& name) {
    auto* body = dynamic_cast<const AssignmentExpression*>(operation(name).body.get());
    EXPECT_NE(body, nullptr);
    return *body;
  }

  std::unique_ptr<FrontendSession> session_;
};

// Everything about an access that the parser fills in, as one text.
std::string describe(const ElementAccess* access) {
  if (access == nullptr) return "none";
  std::string text = access->name;
  text += access->declaration ? "{" + access->declaration->name + "}" : "{}";
  if (access->bitRange) {
    text += "(" + access->bitRange->firstText + ":" + std::to_string(access->bitRange->first) +
            "-" + access->bitRange->secondText + ":" + std::to_string(access->bitRange->second) +
            ")";
  }
  if (access->index) text += "[" + *access->index + "]";
  if (access->bit) text += "(" + *access->bit + ")";
  return text;
}

std::string describe(const MathOperation* math) {
  return math == nullptr ? "none"
                         : describe(math->left.get()) + " op " + describe(math->right.get());
}

TEST_F(ParserBuildTest, MicroInstructions) {
  parse(program("y1: a := b\n"));
  ASSERT_EQ(store().microInstructions.size(), 2u);
  EXPECT_EQ(store().microInstructions[0]->name, "Y1");
  EXPECT_EQ(*store().microInstructions[0]->operationNames, (std::vector<std::string>{"y1", "y2"}));
  EXPECT_EQ(store().microInstructions[1]->name, "Y2");
  EXPECT_EQ(*store().microInstructions[1]->operationNames, std::vector<std::string>{"y3"});
}

TEST_F(ParserBuildTest, AssignmentForms) {
  parse(program(
      "y1: c := !d\ny2: c := d\ny3: f(7-0) := 1\ny4: f(0-7) := b + c\ny5: m[i] := a(3) ^ a(k)\n"
      "y6: y2 := x1\ny7: B := C - d\ny8: a := b && c\ny9: a := b || x\"1F\"\n"));
  struct Case {
    const char* name;
    std::string target, source, math;
  };
  const std::vector<Case> cases = {
      {"y1", "c{c}", "d{d}", "none"},
      {"y2", "c{c}", "d{d}", "none"},
      {"y3", "f{f}(7:7-0:0)", "1{1}", "none"},
      {"y4", "f{f}(0:0-7:7)", "none", "b{b} op c{c}"},
      {"y5", "m{m}[i]", "none", "a{a}(3) op a{a}(k)"},
      {"y6", "y2{}", "x1{}", "none"},
      {"y7", "b{b}", "none", "c{c} op d{d}"},
      {"y8", "a{a}", "none", "b{b} op c{c}"},
      {"y9", "a{a}", "none", "b{b} op 1f{1f}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& body = assignment(c.name);
    EXPECT_EQ(describe(body.target.get()), c.target);
    EXPECT_EQ(describe(body.source.get()), c.source);
    EXPECT_EQ(describe(body.math.get()), c.math);
  }
}

TEST_F(ParserBuildTest, GeneralizedCallsAreNotLookedUp) {
  parse(program("y1: a\ny2: DoIt\ny3: y3\n"));
  for (const auto& [name, text] : std::vector<std::pair<std::string, std::string>>{
           {"y1", "a{}"}, {"y2", "doit{}"}, {"y3", "y3{}"}}) {
    auto* call = dynamic_cast<const GeneralizedCallExpression*>(operation(name).body.get());
    ASSERT_NE(call, nullptr) << name;
    EXPECT_EQ(describe(call->access.get()), text);
  }
}

TEST_F(ParserBuildTest, BitRangeBoundsSaturate) {
  parse(program("y1: a(99999999999-2147483647) := b\n"));
  const auto& range = *assignment("y1").target->bitRange;
  EXPECT_EQ(range.firstText, "99999999999");
  EXPECT_EQ(range.first, 2147483647);
  EXPECT_EQ(range.second, 2147483647);
}

TEST_F(ParserBuildTest, ConstantDeclarations) {
  parse(program(
      "y1: a := \"0|1\"\ny2: a := 12\ny3: a := x\"0FF\"\ny4: a := x\"0ff\"\ny5: d := 12\n"));
  struct Case {
    std::string operation;
    std::int32_t width;
    ElementKind kind;
  };
  for (const auto& c : std::vector<Case>{{"y1", 3, ElementKind::BinaryConstant},
                                         {"y2", 1, ElementKind::DecimalConstant},
                                         {"y3", 12, ElementKind::HexConstant}}) {
    SCOPED_TRACE(c.operation);
    const ElementDeclaration* record = assignment(c.operation).source->declaration;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->width, c.width);
    EXPECT_EQ(record->kind, c.kind);
    EXPECT_EQ(record->size, 0);
    EXPECT_EQ(record->text, "");
  }
  EXPECT_EQ(assignment("y1").source->name, "\"0|1\"");
  EXPECT_EQ(assignment("y3").source->declaration, assignment("y4").source->declaration);
  EXPECT_EQ(assignment("y2").source->declaration, assignment("y5").source->declaration);
  EXPECT_EQ(store().constants.size(), 3u);
  EXPECT_EQ(declarations().size(), 6u);
}

TEST_F(ParserBuildTest, LogicalConditions) {
  parse(program("y1: a := b\n",
                "x1: a = !b\nx2: a < b\nx3: d = b + 1\nx4: a\nx5: a \\= c x6: c(1-0) >= d\n"
                "x7: a <= b\nx8: a > b"));
  struct Case {
    std::string operand, left, source, math;
  };
  const std::vector<Case> cases = {
      {"", "a{a}", "b{b}", "none"},         {"", "a{a}", "b{b}", "none"},
      {"", "d{d}", "none", "b{b} op 1{1}"}, {"a{a}", "", "", ""},
      {"", "a{a}", "c{c}", "none"},         {"", "c{c}(1:1-0:0)", "d{d}", "none"},
      {"", "a{a}", "b{b}", "none"},         {"", "a{a}", "b{b}", "none"},
  };
  ASSERT_EQ(session_->conditionNames(),
            (std::vector<std::string>{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"}));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(store().logicalConditions[i]->name);
    const BooleanExpression* condition = store().logicalConditions[i]->condition.get();
    if (auto* single = dynamic_cast<const BoolOperandExpression*>(condition)) {
      EXPECT_EQ(describe(single->operand.get()), cases[i].operand);
      continue;
    }
    auto* comparison = dynamic_cast<const BoolComparisonExpression*>(condition);
    ASSERT_NE(comparison, nullptr);
    EXPECT_EQ(describe(comparison->left.get()), cases[i].left);
    EXPECT_EQ(describe(comparison->source.get()), cases[i].source);
    EXPECT_EQ(describe(comparison->math.get()), cases[i].math);
  }
}

TEST_F(ParserBuildTest, EmptyBodiesMakeNothing) {
  parse(program("y1: a := b\ny5:\ny6:   \n"));
  EXPECT_EQ(session_->operationNames(), std::vector<std::string>{"y1"});
  EXPECT_TRUE(store().failedElements.empty());
}

TEST_F(ParserBuildTest, ConditionBlockWithOnlyItsHeader) {
  for (const std::string& header : {std::string("Logical Conditions: File Draw"),
                                    std::string("Logical Conditions: File Draw\n")}) {
    parse(kInstructions + "Micro Operations:\ny1: a := b\n\n" + header);
    EXPECT_EQ(session_->store.conditionCalls, 0);
    EXPECT_EQ(session_->store.operationCalls, 1);
  }
}

TEST_F(ParserBuildTest, HandOverPoints) {
  parse(program("y1: a := b\n", "x1: a\nx2: b"));
  EXPECT_EQ(session_->store.timeline(session_->output()),
            "INST_HEAD:Micro Instructions:\ninst:Y1\n=\noper:y1\noper:y2\ninst:Y2\n=\noper:y3\n"
            "<instructions>OPER_HEAD:Micro Operations:\noper:y1\n:\nID:a\nID:b\n<operations>"
            " cond:x1\n:\nID:a\ncond:x2\n:\nID:b\n<conditions>");
}

TEST(ParserStackTest, GrowsToItsLimitAndThenOverflows) {
  // The deepest point holds 17 entries (the condition's operands after the right bit range);
  // the stacks grow as soon as they are full, so a limit of 17 entries is one too few.
  const std::string text = "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1: a := b\n\n" +
                           kConditionHeader + "x1: a(1-0) = b(7-0) + c(3-2)\n";
  struct Case {
    ParserStackLimits limits;
    int result;
  };
  for (const auto& c :
       std::vector<Case>{{{2, 18}, 0}, {{2, 17}, 2}, {{1, 3}, 2}, {{200, 10000}, 0}}) {
    FrontendSession session(text);
    EXPECT_EQ(session.parse(c.limits), c.result);
    EXPECT_EQ(session.errorLines(), c.result == 2
                                        ? std::vector<std::string>{"ERROR: parser stack overflow"}
                                        : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace vornix
