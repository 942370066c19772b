#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  const ReportBuilder& store() { return session_->store; }

  // Everything about an operand that the parser fills in, as one text: the name, the
  // declaration's name or kind ({} when undeclared), the shape and where the name starts.
  std::string describe(OperandId id) {
    const Operand& operand = store().program.operands[id];
    const OperandForm form = store().program.formOf(id);
    std::string text = session_->text(operand.name);
    if (form.declaration == none<DeclarationId>()) {
      text += "{}";
    } else if (store().declarations.isConstant(form.declaration)) {
      const DeclarationRecord& record = store().declarations[form.declaration];
      text += "{k" + std::to_string(static_cast<int>(record.kind)) + " w" +
              std::to_string(record.width) + "}";
    } else {
      text += "{" + session_->text(store().declarations[form.declaration].name) + "}";
    }
    if (form.shape == OperandShape::OneBit) text += "(bit)";
    if (auto range = form.shape.bitRange()) {
      const BitRange& bits = store().program.bitRanges[*range];
      text += "(" + std::to_string(bits.first) + "-" + std::to_string(bits.second) + ")";
    }
    return text + "@" + std::to_string(operand.offset);
  }

  // The expression's form and its operands in the order written.
  std::string describe(Expression expression) {
    static const char* const kForms[] = {"assign",  "math-assign", "call",
                                         "operand", "compare",     "math-compare"};
    std::string text = kForms[static_cast<int>(expression.kind)];
    for (OperandId id : ProgramRecords::operandsOf(expression)) {
      text += " " + describe(id);
    }
    return text;
  }

  std::string operation(const std::string& name) {
    for (auto [id, record] : store().program.operations.enumerate()) {
      if (session_->text(record.name) == name) return describe(record.body);
    }
    return "missing";
  }

  std::unique_ptr<FrontendSession> session_;
};

TEST_F(ParserBuildTest, MicroInstructionsWithTheirListedNames) {
  parse(program("y1: a := b\n"));
  const ProgramRecords& records = store().program;
  std::vector<std::string> instructions;
  for (auto [id, instruction] : records.instructions.enumerate()) {
    std::string text =
        session_->text(instruction.name) + "@" + std::to_string(instruction.nameOffset) + " =";
    for (ListedId id : instruction.listed) {
      const ListedOperation& listed = records.listed[id];
      text += " " + session_->text(listed.name) + "@" + std::to_string(listed.offset);
    }
    instructions.push_back(text);
  }
  EXPECT_EQ(instructions, (std::vector<std::string>{"y1@20 = y1@25 y2@28", "y2@31 = y3@36"}));
}

TEST_F(ParserBuildTest, AssignmentForms) {
  parse(program(
      "y1: c := !d\ny2: c := d\ny3: f(7-0) := 1\ny4: f(0-7) := b + c\ny5: m[i] := a(3) ^ a(k)\n"
      "y6: y2 := x1\ny7: B := C - d\ny8: a := b && c\ny9: a := b || x\"1F\"\n"));
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"y1", "assign c{c}@62 d{d}@68"},
      {"y2", "assign c{c}@74 d{d}@79"},
      {"y3", "assign f{f}(7-0)@85 1{k4 w1}@95"},
      {"y4", "math-assign f{f}(0-7)@101 b{b}@111 c{c}@115"},
      {"y5", "math-assign m{m}@121 a{a}(3-3)@129 a{a}(bit)@136"},
      {"y6", "assign y2{}@145 x1{}@151"},
      {"y7", "math-assign b{b}@158 c{c}@163 d{d}@167"},
      {"y8", "math-assign a{a}@173 b{b}@178 c{c}@183"},
      {"y9", "math-assign a{a}@189 b{b}@194 1f{k7 w8}@201"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(operation(name), expected) << name;
}

TEST_F(ParserBuildTest, GeneralizedCallsAreNotLookedUp) {
  parse(program("y1: a\ny2: DoIt\ny3: y3\n"));
  EXPECT_EQ(operation("y1"), "call a{}@62");
  EXPECT_EQ(operation("y2"), "call doit{}@68");
  EXPECT_EQ(operation("y3"), "call y3{}@77");
}

TEST_F(ParserBuildTest, BitRangeBoundsSaturate) {
  parse(program("y1: a(99999999999-2147483647) := b\n"));
  EXPECT_EQ(operation("y1"), "assign a{a}(2147483647-2147483647)@62 b{b}@91");
}

TEST_F(ParserBuildTest, ConstantsOnePerKindAndText) {
  parse(program(
      "y1: a := \"0|1\"\ny2: a := 12\ny3: a := x\"0FF\"\ny4: a := x\"0ff\"\ny5: d := 12\n"));
  EXPECT_EQ(operation("y1"), "assign a{a}@62 \"0|1\"{k10 w3}@67");
  EXPECT_EQ(operation("y2"), "assign a{a}@77 12{k4 w1}@82");
  EXPECT_EQ(operation("y3"), "assign a{a}@89 0ff{k7 w12}@96");
  auto source = [&](std::size_t operation) {
    const Expression body = store().program.operations[idAt<OperationId>(operation)].body;
    return store().program.declarationOf(store().program.operand(body, 1));
  };
  EXPECT_EQ(source(2), source(3));
  EXPECT_EQ(source(1), source(4));
  EXPECT_EQ(store().declarations.size(), 6u + 3u);
}

TEST_F(ParserBuildTest, LogicalConditions) {
  parse(program("y1: a := b\n",
                "x1: a = !b\nx2: a < b\nx3: d = b + 1\nx4: a\nx5: a \\= c x6: c(1-0) >= d\n"
                "x7: a <= b\nx8: a > b"));
  ASSERT_EQ(session_->conditionNames(),
            (std::vector<std::string>{"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"}));
  std::vector<std::string> conditions;
  for (auto [id, condition] : store().program.conditions.enumerate()) {
    conditions.push_back(describe(condition.condition));
  }
  EXPECT_EQ(conditions, (std::vector<std::string>{
                            "compare a{a}@104 b{b}@109",
                            "compare a{a}@115 b{b}@119",
                            "math-compare d{d}@125 b{b}@129 1{k4 w1}@133",
                            "operand a{a}@139",
                            "compare a{a}@145 c{c}@150",
                            "compare c{c}(1-0)@156 d{d}@166",
                            "compare a{a}@172 b{b}@177",
                            "compare a{a}@183 b{b}@187",
                        }));
}

TEST_F(ParserBuildTest, EmptyBodiesMakeNothing) {
  parse(program("y1: a := b\ny5:\ny6:   \n"));
  EXPECT_EQ(session_->operationNames(), std::vector<std::string>{"y1"});
  EXPECT_TRUE(store().failedElements.empty());
}

TEST_F(ParserBuildTest, EveryBlockIsKeptOnlyWhenComplete) {
  parse(program("y1: a := b\n", "x1: a\nx2: b"));
  for (ProgramBlock block :
       {ProgramBlock::Instructions, ProgramBlock::Operations, ProgramBlock::Conditions}) {
    EXPECT_TRUE(session_->kept(block));
  }
  for (const std::string& header : {std::string("Logical Conditions: File Draw"),
                                    std::string("Logical Conditions: File Draw\n")}) {
    parse(kInstructions + "Micro Operations:\ny1: a := b\n\n" + header);
    EXPECT_TRUE(session_->kept(ProgramBlock::Operations));
    EXPECT_FALSE(session_->kept(ProgramBlock::Conditions));
  }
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
