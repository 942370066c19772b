#include "frontend/syntax_explanation.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "analysis/report_builder.h"
#include "frontend/scanner.h"

namespace vornix {
namespace {

// The symbols listed after "expecting" in a message, without their quotes: "':'", "ENTER".
std::vector<std::string_view> expectedSymbols(std::string_view message) {
  std::vector<std::string_view> symbols;
  std::size_t at = message.find(", expecting ");
  while (at != std::string_view::npos) {
    std::size_t open = message.find('`', at);
    if (open == std::string_view::npos) break;
    std::size_t close = message.find("' or `", open);
    if (close == std::string_view::npos) close = message.size() - 1;
    symbols.push_back(message.substr(open + 1, close - open - 1));
    at = close + 1 < message.size() ? close + 1 : std::string_view::npos;
  }
  return symbols;
}

bool lists(const std::vector<std::string_view>& symbols, std::string_view symbol) {
  return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end();
}

std::string_view elementLine(ProgramBlock block) {
  switch (block) {
    case ProgramBlock::Instructions:
      return "a micro-instruction 'Y<n> = y<n> ...'";
    case ProgramBlock::Operations:
      return "a micro-operation 'y<n>: ...'";
    case ProgramBlock::Conditions:
      return "a condition 'x<n>: ...'";
  }
  return "";
}

std::string blockExplanation(const std::vector<std::string_view>& expected,
                             std::optional<ProgramBlock> block) {
  const bool conditions = block == ProgramBlock::Conditions;
  if (expected.size() == 1 && expected[0] == "':'") {
    return conditions ? "expected ':' after the condition name"
                      : "expected ':' after the micro-operation name";
  }
  if (expected.size() == 1 && expected[0] == "'='") {
    return "expected '=' after the micro-instruction name";
  }
  if (expected.size() == 1 && expected[0] == "ENTER") return "expected the end of the line";
  for (auto [symbol, kind] : std::array<std::pair<std::string_view, ProgramBlock>, 3>{
           {{"INST_NAME", ProgramBlock::Instructions},
            {"OPER_NAME", ProgramBlock::Operations},
            {"COND_NAME", ProgramBlock::Conditions}}}) {
    if (!lists(expected, symbol)) continue;
    std::string text = "expected ";
    text += elementLine(kind);
    if (lists(expected, "ENTER")) text += " or the blank line that ends the block";
    return text;
  }
  return "this token cannot stand here: see the forms of the lines of the block";
}

}  // namespace

std::string syntaxExplanation(std::string_view message, std::optional<ProgramBlock> block) {
  if (isBadCharacterMessage(message)) {
    return "this character cannot start a name, a number, a constant or an operator";
  }
  if (message == "parser stack overflow") return "the line nests too deeply to be read";
  const std::vector<std::string_view> expected = expectedSymbols(message);
  if (lists(expected, "LOGICAL_COND_HEADER")) {
    return "the header must read 'Logical Conditions: File Draw'";
  }
  if (lists(expected, "MICRO_OPER_HEADER")) return "the header must read 'Micro Operations:'";
  if (lists(expected, "MICRO_INST_HEADER")) {
    return "the program must begin with the header 'Micro Instructions:'";
  }
  return blockExplanation(expected, block);
}

void explainSyntaxFinding(Finding& finding, const ReportBuilder& store) {
  if (finding.rule != Rule::Syntax || !finding.explanation.empty()) return;
  const SourceRecords& source = store.source;
  const std::array<std::pair<std::optional<std::uint32_t>, ProgramBlock>, 3> headers{
      {{source.instructionsHeader, ProgramBlock::Instructions},
       {source.operationsHeader, ProgramBlock::Operations},
       {source.conditionsHeader, ProgramBlock::Conditions}}};
  std::optional<ProgramBlock> block;
  for (const auto& [offset, kind] : headers) {
    if (offset && source.text.position(*offset).line <= finding.range.line) block = kind;
  }
  finding.explanation = syntaxExplanation(finding.message, block);
}

void explainSyntaxFindings(std::vector<Finding>& findings, const ReportBuilder& store) {
  for (Finding& finding : findings) explainSyntaxFinding(finding, store);
}

}  // namespace vornix
