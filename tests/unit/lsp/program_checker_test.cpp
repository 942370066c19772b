#include "lsp/workspace/program_checker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <regex>

#include "common/file_system.h"
#include "common/source_text.h"
#include "lsp/workspace/check_environment.h"
#include "lsp/workspace/text_document.h"
#include "lsp/workspace/text_span.h"
#include "protocol_session.h"

namespace vornix::testing {
namespace {

constexpr char kSpecification[] = R"(<external_specifications><functional_spesifications>
<declarations>
  <variable name="acc" width="16"/>
  <signal name="zf" width="1"/>
  <port name="data_in" width="16" direction="in"/>
</declarations>
</functional_spesifications></external_specifications>
)";

// A race (y1 writes acc, y2 reads it), a width error, a width warning against a constant, a known
// and an unknown generalized operator, a syntax error in a body and an undeclared name.
constexpr char kProgram[] =
    "Micro Instructions:\n"
    "Y1 = y1 y2\n"
    "\n"
    "Micro Operations:\n"
    "y1: acc := data_in + 1\n"
    "y2: zf := acc\n"
    "y3: halt\n"
    "y4: reset\n"
    "y5: acc := := 1\n"
    "\n"
    "Logical Conditions: File Draw\n"
    "x1: carry\n";

class ProgramCheckerTest : public ::testing::Test {
 protected:
  ProgramCheckerTest() {
    tree_.write("proj/prog/cpu.spec", kSpecification);
    tree_.write("proj/general/halt.txt", "");
    environment_ = loadCheckEnvironment(fs_, tree_.path("proj/prog"), "");
  }

  DocumentAnalysis analyze(const std::string& text) {
    return ProgramChecker().analyze("/p/prog.txt", text, *environment_);
  }

  TemporaryTree tree_;
  RealFileSystem fs_;
  std::unique_ptr<CheckEnvironment> environment_;
};

// "line:column-line:column" of a span, as the editor would see it.
std::string where(const TextDocument& document, TextSpan span) {
  Position begin = document.positionAt(span.begin, PositionEncoding::Utf16);
  Position end = document.positionAt(span.end, PositionEncoding::Utf16);
  return std::to_string(begin.line) + ":" + std::to_string(begin.character) + "-" +
         std::to_string(end.line) + ":" + std::to_string(end.character);
}

// A missing ':' on line 5 abandons the exact parse; the race on line 2 between y2 and y3,
// defined after it, is still reported, marked as found after the syntax error.
TEST_F(ProgramCheckerTest, ReadsOnPastASyntaxError) {
  DocumentAnalysis analysis = analyze(
      "Micro Instructions:\nY1 = y2 y3\n\nMicro Operations:\ny1 acc := acc\n"
      "y2: acc := data_in\ny3: zf := acc(0)\n\nLogical Conditions: File Draw\n");
  std::vector<std::string> found;
  for (const Finding& finding : analysis.findings) {
    found.push_back(std::string(ruleId(finding.rule)) + (finding.afterSyntaxError ? "+" : ""));
  }
  EXPECT_EQ(found, (std::vector<std::string>{"syntax", "race+"}));
}

TEST_F(ProgramCheckerTest, ReportsTheCheckersFindingsForTheTextInMemory) {
  ASSERT_TRUE(environment_->usable()) << environment_->specificationProblem;
  DocumentAnalysis analysis = analyze(kProgram);
  std::vector<std::string> codes;
  for (const Finding& finding : analysis.findings) codes.emplace_back(ruleId(finding.rule));
  std::sort(codes.begin(), codes.end());
  // Every finding of the check, also those of rules off by default: the levels come later.
  EXPECT_EQ(codes, (std::vector<std::string>{"race", "syntax", "unknown-operator",
                                             "unrecognized-name", "unused-operation",
                                             "unused-operation", "width", "width-constant"}));
  for (const Finding& finding : analysis.findings) EXPECT_EQ(finding.file, "/p/prog.txt");
}

TEST_F(ProgramCheckerTest, IndexesBlocksElementsAndUsesWithoutConstants) {
  TextDocument document(kProgram);
  DocumentIndex index = analyze(kProgram).buildIndex();
  ASSERT_EQ(index.blocks.size(), 3u);
  EXPECT_EQ(where(document, index.blocks[0].headerSpan), "0:0-0:19");
  EXPECT_EQ(where(document, index.blocks[0].span), "0:0-1:10");
  std::vector<std::string> operations;
  for (const IndexedElement& element : index.blocks[1].elements) operations.push_back(element.name);
  EXPECT_EQ(operations, (std::vector<std::string>{"y1", "y2", "y3", "y4"}));  // y5 failed
  EXPECT_EQ(where(document, index.blocks[1].elements[0].span), "4:0-4:22");
  EXPECT_EQ(where(document, index.blocks[1].elements[0].nameSpan), "4:0-4:2");
  EXPECT_EQ(index.blocks[2].elements.at(0).name, "x1");

  std::vector<std::string> uses;
  for (const SymbolUse& use : index.uses) {
    const char* kind = use.kind == SymbolKind::Operation ? "op"
                       : use.kind == SymbolKind::Operand ? "operand"
                                                         : "call";
    uses.push_back(std::string(kind) + " " + use.name + " " + where(document, use.span));
  }
  EXPECT_EQ(uses, (std::vector<std::string>{
                      "op y1 1:5-1:7", "op y2 1:8-1:10", "operand acc 4:4-4:7",
                      "operand data_in 4:11-4:18", "operand zf 5:4-5:6", "operand acc 5:10-5:13",
                      "call halt 6:4-6:8", "call reset 7:4-7:9", "operand carry 11:4-11:9"}));
}

TEST_F(ProgramCheckerTest, PlacesFindingsAndUsesAlikeWithCrLfLineEnds) {
  const std::string crlf = std::regex_replace(std::string(kProgram), std::regex("\n"), "\r\n");
  auto places = [](const std::string& text, const DocumentAnalysis& analysis) {
    TextDocument document(text);
    const SourceText lines = SourceText::of(text);
    std::vector<std::string> found;
    for (const Finding& finding : analysis.findings) {
      found.push_back(std::string(ruleId(finding.rule)) + " " +
                      where(document, spanOf(lines, finding.range)));
    }
    for (const SymbolUse& use : analysis.buildIndex().uses)
      found.push_back(use.name + " " + where(document, use.span));
    return found;
  };
  EXPECT_EQ(places(crlf, analyze(crlf)), places(kProgram, analyze(kProgram)));
}

// A new setting releases the environment of the last check before the document is checked
// again: its results hold nothing of it (the sanitizer build would see a use after free).
TEST_F(ProgramCheckerTest, ResultsOutliveTheEnvironmentTheyWereCheckedAgainst) {
  ProgramChecker checker;
  ProtocolSession session(fs_, &checker);
  const std::string uri = tree_.uri("proj/prog/prog.txt");
  session.initialize()
      .open(uri, kProgram)
      .request(1, "textDocument/hover", textPosition(uri, 4, 5))
      .notify("workspace/didChangeConfiguration", {{"settings", {{"specification", "cpu"}}}})
      .request(2, "textDocument/hover", textPosition(uri, 4, 5))
      .shutdownAndExit();
  ASSERT_EQ(session.run(), 0);
  EXPECT_EQ(session.published(uri).size(), 2u);
  for (int id : {1, 2}) {
    EXPECT_EQ(session.response(id)["result"]["contents"]["value"].get<std::string>().substr(0, 30),
              "variable acc: width 16, size 1")
        << id;
  }
}

// The editor may open a program whose file is a FIFO: the server reads nothing of the program
// (its text comes from the editor), and the places of a race are in the document itself.
TEST_F(ProgramCheckerTest, AProgramThatIsAFifoIsCheckedFromTheEditorsText) {
  const std::string path = tree_.path("proj/prog/prog.txt");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  ProgramChecker checker;
  ProtocolSession session(fs_, &checker);
  session.initialize().open(uriFromPath(path), kProgram).shutdownAndExit();
  ASSERT_EQ(session.run(), 0);
  auto published = session.published(uriFromPath(path));
  ASSERT_EQ(published.size(), 1u);
  std::vector<json> places;
  for (const json& diagnostic : published[0]["diagnostics"]) {
    if (diagnostic["code"] != "race") continue;
    for (const json& place : diagnostic["relatedInformation"]) places.push_back(place["location"]);
  }
  EXPECT_EQ(places,
            (std::vector<json>{{{"uri", uriFromPath(path)}, {"range", rangeJson(4, 0, 4, 2)}},
                               {{"uri", uriFromPath(path)}, {"range", rangeJson(5, 0, 5, 2)}}}));
}

}  // namespace
}  // namespace vornix::testing
