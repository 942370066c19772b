#include "frontend/recovering_parse.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/report_builder.h"
#include "frontend/check_program.h"
#include "frontend/recovered_findings.h"
#include "frontend/syntax_explanation.h"
#include "report/finding_collector.h"
#include "report/rule_levels.h"
#include "specification/declaration_table.h"
#include "specification/element_declaration.h"
#include "specification/general_library.h"

namespace vornix {
namespace {

// pc and tmp, 8 bits wide.
DeclarationTable registers() {
  DeclarationTable table;
  for (const char* name : {"pc", "tmp"}) {
    table.addDeclaration(std::make_unique<ElementDeclaration>(name, 8, 1, ElementKind::Variable));
  }
  return table;
}

struct Checked {
  std::vector<Finding> findings;  // the exact check's, then the recovering check's own
  std::string console;            // of the exact check
  std::string recoveredConsole;
};

Checked checkBoth(const std::string& program) {
  const DeclarationTable declarations = registers();
  const GeneralLibrary library;
  Checked checked;
  std::ostringstream console;
  CheckResult exact =
      checkProgram(ProgramSource::fromText(program), declarations, library, console);
  checked.console = console.str();
  checked.findings = collectFindings(*exact.store, "prog.txt");
  explainSyntaxFindings(checked.findings, *exact.store);
  CheckOptions options;
  options.recover = true;
  std::ostringstream recoveredConsole;
  CheckResult recovered = checkProgram(ProgramSource::fromText(program), declarations, library,
                                       recoveredConsole, options);
  checked.recoveredConsole = recoveredConsole.str();
  std::vector<Finding> more = collectFindings(*recovered.store, "prog.txt");
  explainSyntaxFindings(more, *recovered.store);
  addRecoveredFindings(checked.findings, std::move(more));
  checked.findings = applyRuleLevels(std::move(checked.findings), {}).findings;
  return checked;
}

// "rule line:column" of each finding, "+" before those found after a syntax error.
std::vector<std::string> places(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) {
    out.push_back(std::string(f.afterSyntaxError ? "+" : "") + std::string(ruleId(f.rule)) + ' ' +
                  std::to_string(f.range.line) + ':' + std::to_string(f.range.column));
  }
  return out;
}

struct RecoveryCase {
  const char* name;
  const char* program;
  std::vector<std::string> places;
  const char* firstExplanation;
};

class RecoveryTest : public ::testing::TestWithParam<RecoveryCase> {};

TEST_P(RecoveryTest, ReadsOnPastTheBrokenLine) {
  const RecoveryCase& c = GetParam();
  Checked checked = checkBoth(c.program);
  EXPECT_EQ(places(checked.findings), c.places);
  ASSERT_FALSE(checked.findings.empty());
  EXPECT_EQ(checked.findings.front().explanation, c.firstExplanation);
  EXPECT_EQ(checked.recoveredConsole, "");
}

// Each program has its slip on one line and a race (Y1) and a width error (y9) further down.
INSTANTIATE_TEST_SUITE_P(
    Slips, RecoveryTest,
    ::testing::Values(
        RecoveryCase{"MissingColon",
                     "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1: pc := tmp\n"
                     "y5 tmp := pc\ny2: tmp := pc\ny9: tmp := 1\n\n"
                     "Logical Conditions: File Draw\nx1: pc\n",
                     {"syntax 6:4", "+width 8:5", "+race 2:9", "+race 2:9"},
                     "expected ':' after the micro-operation name"},
        RecoveryCase{"MisspeltHeader",
                     "Micro Instructions:\nY1 = y1 y2\n\nMicro Operatons:\ny1: pc := tmp\n"
                     "y2: tmp := pc\ny9: tmp := 1\n\nLogical Conditions: File Draw\nx1: pc\n",
                     {"syntax 4:1", "+width 7:5", "+race 2:9", "+race 2:9"},
                     "the header must read 'Micro Operations:'"},
        RecoveryCase{"MissingHeaderInferredFromNames",
                     "Micro Instructions:\nY1 = y1 y2\n\ny1: pc := tmp\n"
                     "y2: tmp := pc\ny9: tmp := 1\n\nLogical Conditions: File Draw\nx1: pc\n",
                     {"syntax 4:1", "+width 6:5", "+race 2:9", "+race 2:9"},
                     "the header must read 'Micro Operations:'"},
        RecoveryCase{"NoBlankLineBeforeHeader",
                     "Micro Instructions:\nY1 = y1 y2\nMicro Operations:\ny1: pc := tmp\n"
                     "y2: tmp := pc\ny9: tmp := 1\n\nLogical Conditions: File Draw\nx1: pc\n",
                     {"syntax 3:1", "+width 6:5", "+race 2:9", "+race 2:9"},
                     "expected a micro-instruction 'Y<n> = y<n> ...' or the blank line that ends "
                     "the block"},
        RecoveryCase{"ConditionHeaderWithoutFileDraw",
                     "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1: pc := tmp\n"
                     "y2: tmp := pc\ny9: tmp := 1\n\nLogical Conditions:\nx1: zz\n",
                     {"syntax 9:1", "width 7:5", "race 2:9", "race 2:9", "+unrecognized-name 10:5"},
                     "the header must read 'Logical Conditions: File Draw'"},
        RecoveryCase{"LaterSlipsAreFoundToo",
                     "Micro Instructions:\nY1 = y1 y2\nY2 y1\n\nMicro Operations:\ny1: pc := tmp\n"
                     "y2: tmp := pc 1\ny9: tmp := 1\n\nLogical Conditions: File Draw\nx1 pc\n",
                     {"syntax 3:4", "+syntax 7:15", "+syntax 11:4", "+width 8:5"},
                     "expected '=' after the micro-instruction name"},
        RecoveryCase{"BadCharacter",
                     "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1: pc := tmp\n"
                     "y2: pc := pc & 1\ny9: tmp := 1\n\nLogical Conditions: File Draw\nx1: pc\n",
                     // y2's line is left out, so Y1 lists an operation none defines.
                     {"syntax 6:14", "syntax 6:14", "+width 7:5", "+undefined-operation 2:9"},
                     "this character cannot start a name, a number, a constant or an operator"}),
    [](const ::testing::TestParamInfo<RecoveryCase>& info) { return info.param.name; });

TEST(RecoveringParse, LeavesACleanProgramAsTheExactParseReadsIt) {
  Checked checked = checkBoth(
      "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1: pc := tmp\ny2: tmp := 1\n\n"
      "Logical Conditions: File Draw\nx1: pc\n");
  EXPECT_EQ(places(checked.findings), (std::vector<std::string>{"width 6:5", "race 2:9"}));
}

TEST(RecoveringParse, CountsOffsetsAsTheScannerDoesInCarriageReturnText) {
  Checked checked = checkBoth(
      "Micro Instructions:\r\nY1 = y1 y2\r\n\r\nMicro Operations:\r\ny1 pc := tmp\r\n"
      "y2: tmp := pc\r\ny3: pc := 1\r\n\r\nLogical Conditions: File Draw\r\nx1: pc\r\n");
  // y1's line is skipped, so the recovering parse finds Y1 listing an operation never defined.
  EXPECT_EQ(places(checked.findings),
            (std::vector<std::string>{"syntax 5:4", "+width 7:5", "+undefined-operation 2:6"}));
}

TEST(RecoveringParse, GivesUpOnALineItCannotGetPast) {
  // Nothing after the instructions: the parse stops at the end however it is repaired.
  Checked checked = checkBoth("Micro Instructions:\nY1 = y1\nY2 = = y1\n");
  EXPECT_EQ(places(checked.findings), (std::vector<std::string>{"syntax 3:6", "+syntax 3:10"}));
}

TEST(LineRepairs, EachLineIsTriedAtMostTwice) {
  const std::string text = "Micro Instructions:\nMicro Operations:\n";
  std::vector<LineRepair> repairs;
  std::optional<LineRepair> first = nextLineRepair(text, 20, repairs);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->dropEnd, 20u);  // a blank line read before the header
  repairs.push_back(*first);
  std::optional<LineRepair> second = nextLineRepair(text, 20, repairs);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->dropEnd, 38u);  // then the header line skipped
  repairs.back() = *second;
  EXPECT_FALSE(nextLineRepair(text, 20, repairs));
}

}  // namespace
}  // namespace vornix
