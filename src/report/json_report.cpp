#include "report/json_report.h"

#include <ostream>

#include "report/finding_summary.h"

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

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
  if (!finding.suggestion.empty()) diagnostic["suggestion"] = finding.suggestion;
  if (finding.afterSyntaxError) diagnostic["afterSyntaxError"] = true;
  return diagnostic;
}

}  // namespace

nlohmann::ordered_json jsonReport(const std::vector<Finding>& findings, const RunMetadata& run) {
  Json diagnostics = Json::array();
  for (const Finding& finding : findings) diagnostics.push_back(diagnostic(finding));
  SeverityCounts counts = countBySeverity(findings);
  Json summary{{"errors", counts.errors}, {"warnings", counts.warnings}};
  if (counts.afterSyntaxError > 0) summary["afterSyntaxError"] = counts.afterSyntaxError;
  return Json{{"program", run.program},
              {"specification", run.specification},
              {"general", run.general ? Json(*run.general) : Json(nullptr)},
              {"log", run.log ? Json(*run.log) : Json(nullptr)},
              {"diagnostics", diagnostics},
              {"summary", summary}};
}

void writeJsonReport(std::ostream& out, const std::vector<Finding>& findings,
                     const RunMetadata& run) {
  // Invalid UTF-8 in a message (a stray byte quoted by the scanner) becomes U+FFFD.
  out << jsonReport(findings, run)
             .dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
      << '\n';
}

}  // namespace vornix
