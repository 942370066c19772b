#include "report/json_report.h"

#include <ostream>
#include <sstream>

#include "report/baseline_marks.h"
#include "report/json_writer.h"

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kChunk = std::size_t{1} << 16;

void writeLocation(JsonWriter& out, const std::string& file, const SourceRange& range) {
  out.beginObject();
  out.member("file", file);
  out.member("line", range.line);
  out.member("column", range.column);
  out.member("endLine", range.endLine);
  out.member("endColumn", range.endColumn);
  out.endObject();
}

void writeDiagnostic(JsonWriter& out, const Finding& finding) {
  out.beginObject();
  out.member("rule", ruleId(finding.rule));
  out.member("severity", severityName(finding.severity));
  out.member("element", finding.element);
  out.member("message", finding.message);
  out.key("location");
  writeLocation(out, finding.file, finding.range);
  out.key("related");
  out.beginArray();
  for (const RelatedLocation& place : finding.related) {
    out.beginObject();
    out.member("message", place.message);
    out.key("location");
    writeLocation(out, place.file, place.range);
    out.endObject();
  }
  out.endArray();
  if (!finding.explanation.empty()) out.member("explanation", finding.explanation);
  if (!finding.suggestion.empty()) out.member("suggestion", finding.suggestion);
  if (finding.afterSyntaxError) out.member("afterSyntaxError", true);
  if (finding.baseline != BaselineState::None) {
    out.member("baseline", baselineStateName(finding.baseline));
  }
  out.endObject();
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
  JsonWriter writer(text_, 2);
  writeDiagnostic(writer, finding);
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
  JsonRenderer renderer(out);
  FindingRenderer* renderers[] = {&renderer};
  renderListedFindings(findings, renderers, run);
}

Json jsonReport(const std::vector<Finding>& findings, const RunMetadata& run) {
  std::ostringstream text;
  writeJsonReport(text, findings, run);
  return Json::parse(text.str());
}

}  // namespace vornix
