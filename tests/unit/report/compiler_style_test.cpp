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
  EXPECT_EQ(render({warning}, {.color = true, .carets = false}),
            "\033[1mprog.txt:6:5:\033[0m \033[1;35mwarning:\033[0m x2: different access width of "
            "'acc' (16) and '0' (1) [\033[1;35mwidth-constant\033[0m]\n");
  Finding error = everyRuleFindings()[0];
  std::string text = render({error}, {.color = true, .carets = true});
  EXPECT_NE(text.find("\033[1;31merror:\033[0m"), std::string::npos);
  EXPECT_NE(text.find("|     \033[1;32m^~\033[0m\n"), std::string::npos);
}

}  // namespace
}  // namespace vornix
