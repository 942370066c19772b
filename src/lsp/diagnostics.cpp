#include "lsp/diagnostics.h"

#include <algorithm>

#include "lsp/protocol_types.h"
#include "lsp/source_lines.h"

namespace vornix {
namespace {

constexpr int kErrorSeverity = 1;
constexpr int kWarningSeverity = 2;
constexpr char kSource[] = "vornix";
constexpr char kSpecificationCode[] = "specification";

TextSpan spanOf(const SourceLines& lines, const SourceRange& range) {
  std::size_t begin = lines.offsetOf(range.line, range.column);
  std::size_t end = lines.offsetOf(range.endLine, range.endColumn);
  return {begin, std::max(begin, end)};
}

// The first line of the document, where problems of the whole document are shown.
nlohmann::json firstLine(const OpenDocument& document, PositionEncoding encoding) {
  std::size_t end = document.text.text().find_first_of("\r\n");
  if (end == std::string::npos) end = document.text.text().size();
  return rangeToJson(document.text, {0, end}, encoding);
}

nlohmann::json documentDiagnostic(const OpenDocument& document, PositionEncoding encoding,
                                  int severity, const std::string& message) {
  return {{"range", firstLine(document, encoding)},
          {"severity", severity},
          {"code", kSpecificationCode},
          {"source", kSource},
          {"message", message}};
}

nlohmann::json findingDiagnostic(const OpenDocument& document, const SourceLines& lines,
                                 const Finding& finding, PositionEncoding encoding,
                                 const ForeignLocation& elsewhere) {
  nlohmann::json diagnostic = {
      {"range", rangeToJson(document.text, spanOf(lines, finding.range), encoding)},
      {"severity", finding.severity == Severity::Warning ? kWarningSeverity : kErrorSeverity},
      {"code", ruleId(finding.rule)},
      {"source", kSource},
      {"message", finding.message.empty() ? std::string(ruleId(finding.rule)) : finding.message}};
  if (!finding.element.empty()) diagnostic["data"] = {{"element", finding.element}};
  if (finding.related.empty()) return diagnostic;
  nlohmann::json related = nlohmann::json::array();
  for (const RelatedLocation& place : finding.related) {
    nlohmann::json location =
        place.file.empty() || place.file == document.path || place.file == document.uri
            ? locationToJson(document.uri, document.text, spanOf(lines, place.range), encoding)
            : elsewhere(place.file, place.range);
    if (location.is_null()) continue;
    related.push_back({{"location", location}, {"message", place.message}});
  }
  diagnostic["relatedInformation"] = related;
  return diagnostic;
}

}  // namespace

nlohmann::json diagnosticsOf(const OpenDocument& document, PositionEncoding encoding,
                             const ForeignLocation& elsewhere) {
  nlohmann::json diagnostics = nlohmann::json::array();
  const CheckEnvironment& environment = *document.environment;
  if (!environment.usable()) {
    diagnostics.push_back(
        documentDiagnostic(document, encoding, kErrorSeverity, environment.specificationProblem));
  } else if (!environment.loaderReport.empty()) {
    diagnostics.push_back(documentDiagnostic(document, encoding, kWarningSeverity,
                                             "The specification " + environment.specificationPath +
                                                 " has declarations that were passed over:\n" +
                                                 environment.loaderReport));
  }
  SourceLines lines(document.text.text());
  for (const Finding& finding : document.analysis.findings) {
    diagnostics.push_back(findingDiagnostic(document, lines, finding, encoding, elsewhere));
  }
  return diagnostics;
}

}  // namespace vornix
