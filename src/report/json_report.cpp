#include "report/json_report.h"

#include <ostream>
#include <sstream>

#include "report/baseline_marks.h"

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kChunk = std::size_t{1} << 16;

Json location(const std::string& file, const SourceRange& range) {
  return Json{{"file", file},
              {"line", range.line},
              {"column", range.column},
              {"endLine", range.endLine},
              {"endColumn", range.endColumn}};
}

Json diagnostic(const Finding& finding) {
  Json related = Json::array();
  for (const RelatedLocation& place : finding.related) {
    related.push_back(
        Json{{"message", place.message}, {"location", location(place.file, place.range)}});
  }
  Json diagnostic{{"rule", ruleId(finding.rule)},
                  {"severity", severityName(finding.severity)},
                  {"element", finding.element},
                  {"message", finding.message},
                  {"location", location(finding.file, finding.range)},
                  {"related", related}};
  if (!finding.explanation.empty()) diagnostic["explanation"] = finding.explanation;
  if (finding.afterSyntaxError) diagnostic["afterSyntaxError"] = true;
  if (finding.baseline != BaselineState::None) {
    diagnostic["baseline"] = baselineStateName(finding.baseline);
  }
  return diagnostic;
}

// One member of the top object: `  "key": value`.
void appendMember(std::string& text, std::string_view key, const Json& value) {
  text += "  ";
  text += Json(key).dump();
  text += ": ";
  appendIndented(text, value, 1);
}

}  // namespace

void appendIndented(std::string& text, const Json& value, int depth) {
  const std::string dumped = value.dump(2, ' ', false, Json::error_handler_t::replace);
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (char c : dumped) {
    text += c;
    if (c == '\n') text += indent;
  }
}

void JsonRenderer::begin(const RunMetadata& run) {
  text_ = "{\n";
  appendMember(text_, "program", run.program);
  text_ += ",\n";
  appendMember(text_, "specification", run.specification);
  text_ += ",\n";
  appendMember(text_, "general", run.general ? Json(*run.general) : Json(nullptr));
  text_ += ",\n";
  appendMember(text_, "log", run.log ? Json(*run.log) : Json(nullptr));
  text_ += ",\n  \"diagnostics\": [";
}

void JsonRenderer::add(FindingEntry& entry) {
  const Finding& finding = entry.finding();
  counts_.add(finding.severity, finding.afterSyntaxError, finding.baseline);
  text_ += counts_.total() == 1 ? "\n    " : ",\n    ";
  appendIndented(text_, diagnostic(finding), 2);
  if (text_.size() < kChunk) return;
  out_ << text_;
  text_.clear();
}

void JsonRenderer::end(const RunMetadata&) {
  text_ += counts_.total() == 0 ? "],\n" : "\n  ],\n";
  Json summary{{"errors", counts_.errors}, {"warnings", counts_.warnings}};
  if (counts_.afterSyntaxError > 0) summary["afterSyntaxError"] = counts_.afterSyntaxError;
  if (counts_.baselined > 0) summary["baselined"] = counts_.baselined;
  appendMember(text_, "summary", summary);
  text_ += "\n}\n";
  out_ << text_;
  text_.clear();
  out_.flush();
}

void writeJsonReport(std::ostream& out, const std::vector<Finding>& findings,
                     const RunMetadata& run) {
  FindingList list(findings);
  JsonRenderer renderer(out);
  FindingRenderer* renderers[] = {&renderer};
  renderFindings(list, {}, renderers, run);
}

Json jsonReport(const std::vector<Finding>& findings, const RunMetadata& run) {
  std::ostringstream text;
  writeJsonReport(text, findings, run);
  return Json::parse(text.str());
}

}  // namespace vornix
