#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/frontend_session.h"

namespace vornix {
namespace {

using testing::FrontendSession;

const std::string kInstructions = "Micro Instructions:\nY1 = y1\n\n";
const std::string kOperations = kInstructions + "Micro Operations:\ny1: a := b\n\n";
const std::string kConditionHeader = "Logical Conditions: File Draw\n";

// A whole program whose micro-operation y2 has `body`; every other line is fine.
std::string withOperationBody(const std::string& body) {
  return kInstructions + "Micro Operations:\ny1: a := b\ny2:" + body + "\ny3: c := d\n\n" +
         kConditionHeader + "x1: a\n";
}

// A whole program whose condition x2 has `body`.
std::string withConditionBody(const std::string& body) {
  return kOperations + kConditionHeader + "x1: a\nx2:" + body + "\nx3: b\n";
}

struct ErrorCase {
  const char* position;
  std::string input;
  std::string message;  // after "ERROR: "
  int result;
};

// One case per place where the parser can find a syntax error.
const std::vector<ErrorCase>& errorCases() {
  static const std::vector<ErrorCase> cases = {
      {"start of the input", "Y1 = y1\n", "parse error, expecting `MICRO_INST_HEADER'", 1},
      {"micro-instruction header", "Micro Instructions: Y1", "parse error, expecting `ENTER'", 1},
      {"header and line end", "Micro Instructions:\ny1", "parse error, expecting `INST_NAME'", 1},
      {"INST_NAME", "Micro Instructions:\nY1 y1", "parse error, expecting `'=''", 1},
      {"INST_NAME '='", "Micro Instructions:\nY1 =\n", "parse error, expecting `OPER_NAME'", 1},
      {"operation names", "Micro Instructions:\nY1 = y1, y2",
       "parse error, expecting `ENTER' or `OPER_NAME'", 1},
      {"complete instruction line", "Micro Instructions:\nY1 = y1\nMicro Operations:",
       "parse error, expecting `ENTER' or `INST_NAME'", 1},
      {"instruction block", kInstructions + "y1: a", "parse error, expecting `MICRO_OPER_HEADER'",
       1},
      {"micro-operation header", kInstructions + "Micro Operations: y1",
       "parse error, expecting `ENTER'", 1},
      {"operation header and line end", kInstructions + "Micro Operations:\nY1",
       "parse error, expecting `OPER_NAME'", 1},
      {"OPER_NAME", kInstructions + "Micro Operations:\ny1 a := b\n",
       "parse error, expecting `':''", 1},
      {"OPER_NAME ':'", withOperationBody(" := b"), "parse error", 0},
      {"assignment target", withOperationBody(" a(3) b"), "parse error, expecting `ASSIGN_OPER'",
       0},
      {"ASSIGN_OPER", withOperationBody(" a := := b"), "parse error", 0},
      {"ASSIGN_OPER '!'", withOperationBody(" a := ! ! b"), "parse error", 0},
      {"operand and arithmetic operator", withOperationBody(" a := b + := c"), "parse error", 0},
      {"complete assignment body", withOperationBody(" a := b c"), "parse error, expecting `ENTER'",
       0},
      {"complete call body", withOperationBody(" a b"), "parse error, expecting `ENTER'", 0},
      {"complete operation line",
       kInstructions + "Micro Operations:\ny1: a := b\n" + kConditionHeader,
       "parse error, expecting `ENTER' or `OPER_NAME'", 1},
      {"operation block", kOperations + "x1: a\n", "parse error, expecting `LOGICAL_COND_HEADER'",
       1},
      {"COND_NAME", kOperations + kConditionHeader + "x1 a\n", "parse error, expecting `':''", 1},
      {"COND_NAME ':'", withConditionBody(" = a"), "parse error", 0},
      {"comparison operator", withConditionBody(" a = = b"), "parse error", 0},
      {"comparison operator and '!'", withConditionBody(" a <= ! +"), "parse error", 0},
      {"condition block", kOperations + kConditionHeader + "x1: a b\n",
       "parse error, expecting `$'", 1},
      {"id_name '['", withOperationBody(" a[1] := b"),
       "parse error, expecting `ID' or `COND_NAME' or `INST_NAME' or `OPER_NAME'", 0},
      {"id_name '[' id_name", withOperationBody(" a[i := b"), "parse error, expecting `']''", 0},
      {"id_name '('", withOperationBody(" a( := b"), "parse error", 0},
      {"id_name '(' NUM", withOperationBody(" a(1 := b"), "parse error, expecting `')'' or `'-''",
       0},
      {"id_name '(' NUM '-'", withOperationBody(" a(1-x) := b"), "parse error, expecting `NUM'", 0},
      {"id_name '(' NUM '-' NUM", withOperationBody(" a(1-2 := b"), "parse error, expecting `')''",
       0},
      {"id_name '(' id_name", withOperationBody(" a(i := b"), "parse error, expecting `')''", 0},
      {"HEXPREFIX", withOperationBody(" a := x\"\""), "parse error, expecting `HEXNUM'", 0},
      {"HEXPREFIX HEXNUM", withOperationBody(" a := x\"1G b"), "parse error, expecting `HEXSUFIX'",
       0},
      {"'{' is no symbol of the grammar", withOperationBody(" a := {"), "parse error", 0},
      {"undefined token in a condition", withConditionBody(" a ;"), "parse error, expecting `$'",
       1},
  };
  return cases;
}

TEST(ParserErrorTest, MessageAtEveryErrorPosition) {
  for (const auto& c : errorCases()) {
    SCOPED_TRACE(c.position);
    FrontendSession session(c.input);
    EXPECT_EQ(session.parse(), c.result);
    EXPECT_EQ(session.errorLines(), std::vector<std::string>{"ERROR: " + c.message});
  }
}

// Errors inside a body cost that element only.
TEST(ParserErrorTest, RepairedBodiesAreRecordedAsFailed) {
  struct Case {
    std::string input;
    std::vector<std::string> failed;
    std::vector<std::string> operations;
    std::vector<std::string> conditions;
  };
  const std::vector<Case> cases = {
      {withOperationBody(" a := := b"), {"y2"}, {"y1", "y3"}, {"x1"}},
      {withOperationBody(" a :="), {"y2"}, {"y1", "y3"}, {"x1"}},
      {withOperationBody(" a b"), {"y2"}, {"y1", "y3"}, {"x1"}},
      {withConditionBody(" a = = b"), {"x2"}, {"y1"}, {"x1", "x3"}},
      {withConditionBody(""), {"x2"}, {"y1"}, {"x1", "x3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    FrontendSession session(c.input);
    EXPECT_EQ(session.parse(), 0);
    EXPECT_EQ(session.failedNames(), c.failed);
    EXPECT_EQ(session.operationNames(), c.operations);
    EXPECT_EQ(session.conditionNames(), c.conditions);
  }
}

// What reached the store when the parse gave up, and what it said.
TEST(ParserErrorTest, AbandonedParses) {
  struct Case {
    const char* what;
    std::string input;
    std::vector<std::string> errors;
    bool instructions;  // blocks kept
    bool operations;
    bool conditions;
    std::vector<std::string> failed;
  };
  const std::vector<Case> cases = {
      {"error in the instruction block",
       "Micro Instructions:\nY1 = y1\nY2 y2\n\n",
       {"ERROR: parse error, expecting `'=''"},
       0,
       0,
       0,
       {}},
      {"missing colon after an operation name",
       kInstructions + "Micro Operations:\ny1 a := b\n\n" + kConditionHeader,
       {"ERROR: parse error, expecting `':''"},
       1,
       0,
       0,
       {}},
      {"no empty line before the condition header",
       kInstructions + "Micro Operations:\ny1: a := b\n" + kConditionHeader,
       {"ERROR: parse error, expecting `ENTER' or `OPER_NAME'"},
       1,
       0,
       0,
       {}},
      {"condition name without colon",
       kOperations + kConditionHeader + "x1: a\nx2 b\nx3: c\n",
       {"ERROR: parse error, expecting `':''"},
       1,
       1,
       0,
       {}},
      {"condition followed by a stray token",
       kOperations + kConditionHeader + "x1: a b\nx2: c\n",
       {"ERROR: parse error, expecting `$'"},
       1,
       1,
       1,
       {}},
      {"empty line after the last condition",
       kOperations + kConditionHeader + "x1: a\n\n",
       {"ERROR: parse error, expecting `$'"},
       1,
       1,
       1,
       {}},
      {"empty line after the condition header",
       kOperations + kConditionHeader + "\n",
       {"ERROR: parse error, expecting `$'"},
       1,
       1,
       0,
       {}},
      {"input ends inside a body",
       kInstructions + "Micro Operations:\ny1: a := b +",
       {"ERROR: parse error"},
       1,
       0,
       0,
       {}},
      {"bad character inside a body",
       kInstructions + "Micro Operations:\ny1: a := b & c\n\n",
       {"ERROR: parse error, expecting `ENTER'"},
       1,
       0,
       0,
       {}},
      {"two failed operations, then a missing colon in the silent window",
       kInstructions + "Micro Operations:\ny1: a := := b\ny2: := 1\ny3 a := b\n\n",
       {"ERROR: parse error", "ERROR: parse error"},
       1,
       0,
       0,
       {"y1", "y2"}},
      {"missing colon right after a failed line",
       kInstructions + "Micro Operations:\ny1: a := := b\ny2 a := 1\n\n",
       {"ERROR: parse error"},
       1,
       0,
       0,
       {"y1"}},
      {"no condition block",
       kOperations,
       {"ERROR: parse error, expecting `LOGICAL_COND_HEADER'"},
       1,
       1,
       0,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FrontendSession session(c.input);
    EXPECT_EQ(session.parse(), 1);
    EXPECT_EQ(session.errorLines(), c.errors);
    EXPECT_EQ(session.kept(ProgramBlock::Instructions), c.instructions);
    EXPECT_EQ(session.kept(ProgramBlock::Operations), c.operations);
    EXPECT_EQ(session.kept(ProgramBlock::Conditions), c.conditions);
    // A block that was not kept left no records.
    if (!c.operations) {
      EXPECT_EQ(session.store.program.operations.size(), 0u);
    }
    if (!c.conditions) {
      EXPECT_EQ(session.store.program.conditions.size(), 0u);
    }
    EXPECT_EQ(session.failedNames(), c.failed);
  }
}

TEST(ParserErrorTest, WindowAfterRecoveryReportsOnlyAfterThreeShifts) {
  // y2's error lies after its name and ':' (three tokens shifted since y1's error): reported.
  FrontendSession reported(kInstructions + "Micro Operations:\ny1: a := := b\ny2: := 1\n\n" +
                           kConditionHeader);
  EXPECT_EQ(reported.parse(), 0);
  EXPECT_EQ(reported.errorLines().size(), 2u);
  EXPECT_EQ(reported.failedNames(), (std::vector<std::string>{"y1", "y2"}));

  // The offending token is itself the line end: nothing is skipped.
  FrontendSession atLineEnd(kInstructions + "Micro Operations:\ny1: a :=\ny2: c := d\n\n" +
                            kConditionHeader);
  EXPECT_EQ(atLineEnd.parse(), 0);
  EXPECT_EQ(atLineEnd.failedNames(), std::vector<std::string>{"y1"});
  EXPECT_EQ(atLineEnd.operationNames(), std::vector<std::string>{"y2"});

  // The input ends while tokens are skipped: abandoned, no report for the element.
  FrontendSession endWhileSkipping(kInstructions + "Micro Operations:\ny1: a := := b");
  EXPECT_EQ(endWhileSkipping.parse(), 1);
  EXPECT_TRUE(endWhileSkipping.failedNames().empty());
  EXPECT_FALSE(endWhileSkipping.kept(ProgramBlock::Operations));
}

// The whole console of a run's parse: the trace of the skipped tokens follows the message.
TEST(ParserErrorTest, ConsoleOfARepairedProgram) {
  FrontendSession session(
      "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1: a := := b\ny2: a := c\n\n"
      "Logical Conditions: File Draw\n");
  EXPECT_EQ(session.parse(), 0);
  EXPECT_EQ(session.output(),
            "INST_HEAD:Micro Instructions:\ninst:Y1\n=\noper:y1\noper:y2\n"
            "OPER_HEAD:Micro Operations:\noper:y1\n:\nID:a\nERROR: parse error\nID:b\n"
            "oper:y2\n:\nID:a\nID:c\n ");
  EXPECT_EQ(session.failedNames(), std::vector<std::string>{"y1"});
  EXPECT_EQ(session.operationNames(), std::vector<std::string>{"y2"});
}

// Nothing after the token where a parse gave up is scanned.
TEST(ParserErrorTest, AbandonedParseStopsScanning) {
  FrontendSession session(kInstructions + "Micro Operations:\ny1 a := b\ny2: c := d\n");
  EXPECT_EQ(session.parse(), 1);
  EXPECT_EQ(session.output(),
            "INST_HEAD:Micro Instructions:\ninst:Y1\n=\noper:y1\n"
            "OPER_HEAD:Micro Operations:\noper:y1\nID:a\n"
            "ERROR: parse error, expecting `':''\n");
}

TEST(ParserErrorTest, BadCharacterWhereTheInputMayEnd) {
  FrontendSession session(kOperations + kConditionHeader + "x1: a | b\nx2: c\n");
  EXPECT_EQ(session.parse(), 0);
  EXPECT_TRUE(session.errorLines().empty());
  EXPECT_EQ(session.conditionNames(), std::vector<std::string>{"x1"});
  EXPECT_NE(session.output().find("\nERROR  token can not start with: '|'\n"), std::string::npos);
}

}  // namespace
}  // namespace vornix
