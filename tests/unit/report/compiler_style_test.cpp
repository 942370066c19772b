/*
 * Renders findings as compiler-style text and compares it with the exact expected output. The
 * findings come from the shared samples or from at(), pass through render(), and leave
 * writeCompilerStyle ordered by file, line and column, with notes kept behind their finding. The
 * style adds source lines with carets, or colour codes. Carets need the text of the finding's
 * file, which render() supplies for prog.txt unless told otherwise.
 */
#include "report/compiler_style.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/source_text.h"
#include "support/sample_findings.h"

namespace vornix {
namespace {

using testing::everyRuleFindings;
using testing::kSampleProgram;

const SourceText kSampleText = SourceText::of(kSampleProgram);

std::string render(const std::vector<Finding>& findings, TextStyle style,
                   const SourceTexts& sources = {{"prog.txt", &kSampleText}}) {
  std::ostringstream out;
  writeCompilerStyle(out, findings, sources, style);
  return out.str();
}

// Two findings share 4:5 and keep the order in which they were given. The notes of the race stay
// directly below it, although their own places, 4:1 and 5:2, would sort among later findings.
TEST(CompilerStyle, OneLinePerFindingInPlaceOrderWithNotesAfterTheirFinding) {
  EXPECT_EQ(render(everyRuleFindings(), {}),
            "prog.txt:2:9: error: Y1: race condition for 'pc' in Micro Operations: y1 y2 [race]\n"
            "prog.txt:4:1: note: micro-operation y1 is defined here\n"
            "prog.txt:5:2: note: micro-operation y2 is defined here\n"
            "prog.txt:4:5: error: y1: different access width of 'pc' (8) and 'acc' (16) [width]\n"
            "prog.txt:4:5: error: y1: input port 'pc' is used as target [port-direction]\n"
            "prog.txt:5:6: error: y2: unrecognized name 'carry' [unrecognized-name]\n"
            "prog.txt:6:5: warning: x2: different access width of 'acc' (16) and '0' (1) "
            "[width-constant]\n"
            "prog.txt:6:12: error: token can not start with: '\xff' [syntax]\n"
            "sub dir/other.txt:1:1: error: y3: unrecognized generalized operator 'reset' "
            "[unknown-operator]\n");
}

// Makes a finding one column wide. The rule is left at its default, which is why the expected
// lines below end in [syntax].
Finding at(std::string file, std::uint32_t line, std::uint32_t column, std::string message) {
  Finding finding;
  finding.file = std::move(file);
  finding.range = {line, column, line, column + 1};
  finding.message = std::move(message);
  return finding;
}

// Findings on one line come by column, those at one place in the order they came, whatever
// order the lines and files came in.
TEST(CompilerStyle, FindingsThatShareALineComeByColumnThenInTheirOrder) {
  // "late" and "late again" share 7:12, so a sort that does not keep the order of equal places
  // could swap them. The b.txt finding comes in first but is written last.
  const std::vector<Finding> findings = {
      at("b.txt", 3, 9, "b3"),    at("a.txt", 7, 12, "late"),       at("a.txt", 2, 1, "first"),
      at("a.txt", 7, 4, "early"), at("a.txt", 7, 12, "late again"), at("a.txt", 7, 8, "middle"),
      at("a.txt", 1, 30, "top"),
  };
  EXPECT_EQ(render(findings, {}),
            "a.txt:1:30: error: top [syntax]\n"
            "a.txt:2:1: error: first [syntax]\n"
            "a.txt:7:4: error: early [syntax]\n"
            "a.txt:7:8: error: middle [syntax]\n"
            "a.txt:7:12: error: late [syntax]\n"
            "a.txt:7:12: error: late again [syntax]\n"
            "b.txt:3:9: error: b3 [syntax]\n");
}

// Enough findings in a file that is not the first seen for its keys to be given room at once:
// every one of them is still written, in order.
TEST(CompilerStyle, AFileWithManyFindingsSeenAfterAnotherKeepsThemAllInOrder) {
  constexpr std::uint32_t kLines = 6000;
  std::vector<Finding> findings = {at("a.txt", 1, 1, "one")};
  // Lines go in from last to first and column 2 before column 1, so both parts of the key have to
  // be sorted.
  for (std::uint32_t line = kLines; line > 0; --line) {
    findings.push_back(at("b.txt", line, 2, "second"));
    findings.push_back(at("b.txt", line, 1, "first"));
  }
  std::istringstream lines(render(findings, {}));
  std::string text;
  std::getline(lines, text);
  EXPECT_EQ(text, "a.txt:1:1: error: one [syntax]");
  for (std::uint32_t line = 1; line <= kLines; ++line) {
    const std::string place = "b.txt:" + std::to_string(line);
    // Reading one line at a time and stopping at the first mismatch keeps a failure short; the
    // whole output has 12001 lines.
    ASSERT_TRUE(std::getline(lines, text));
    ASSERT_EQ(text, place + ":1: error: first [syntax]");
    ASSERT_TRUE(std::getline(lines, text));
    ASSERT_EQ(text, place + ":2: error: second [syntax]");
  }
  // Nothing may follow the last expected line, which would show a finding written twice.
  EXPECT_FALSE(std::getline(lines, text));
}

TEST(CompilerStyle, CaretsMarkTheTokenUnderItsSourceLine) {
  std::vector<Finding> all = everyRuleFindings();
  // a tab before the token, a CR LF line end, a column past the end of the last line, and a
  // file whose text is not known
  std::vector<Finding> findings{all[1], all[4], all[6], all[5]};
  EXPECT_EQ(render(findings, {.color = false, .carets = true}),
            "prog.txt:4:5: error: y1: input port 'pc' is used as target [port-direction]\n"
            "    4 | y1: pc := acc\n"
            "      |     ^~\n"
            "prog.txt:5:6: error: y2: unrecognized name 'carry' [unrecognized-name]\n"
            "    5 | \ty2: acc := pc + 1\n"
            "      | \t    ^~~\n"
            "prog.txt:6:12: error: token can not start with: '\xff' [syntax]\n"
            "    6 | x2: acc = 0\n"
            "      |            ^\n"
            "sub dir/other.txt:1:1: error: y3: unrecognized generalized operator 'reset' "
            "[unknown-operator]\n");
}

TEST(CompilerStyle, CaretsOfARelatedLocationAndOfATokenRunningOntoTheNextLine) {
  Finding race = everyRuleFindings()[3];
  race.related.resize(1);
  race.range = {4, 11, 5, 3};
  EXPECT_EQ(render({race}, {.color = false, .carets = true}),
            "prog.txt:4:11: error: Y1: race condition for 'pc' in Micro Operations: y1 y2 [race]\n"
            "    4 | y1: pc := acc\n"
            "      |           ^~~\n"
            "prog.txt:4:1: note: micro-operation y1 is defined here\n"
            "    4 | y1: pc := acc\n"
            "      | ^~\n");
}

TEST(CompilerStyle, ColourMarksLocationSeverityRuleAndCarets) {
  Finding warning = everyRuleFindings()[2];
  // The rule name takes the colour of the severity, here 1;35, while the brackets around it stay
  // plain. A reset follows each coloured piece so that the colour does not run on.
  EXPECT_EQ(render({warning}, {.color = true, .carets = false}),
            "\033[1mprog.txt:6:5:\033[0m \033[1;35mwarning:\033[0m x2: different access width of "
            "'acc' (16) and '0' (1) [\033[1;35mwidth-constant\033[0m]\n");
  Finding error = everyRuleFindings()[0];
  std::string text = render({error}, {.color = true, .carets = true});
  EXPECT_NE(text.find("\033[1;31merror:\033[0m"), std::string::npos);
  // The padding stands before the colour code, so just the carets are coloured.
  EXPECT_NE(text.find("|     \033[1;32m^~\033[0m\n"), std::string::npos);
}

}  // namespace
}  // namespace vornix
