#include "lsp/features/diagnostics.h"

#include "common/source_text.h"
#include "lsp/workspace/document_store.h"
#include "lsp/workspace/text_span.h"
#include "lsp/workspace/uri.h"

namespace vornix {
namespace {

constexpr std::string_view kSpecificationCode = "specification";

class DiagnosticsBuilder {
 public:
  DiagnosticsBuilder(const OpenDocument& document, PositionEncoding encoding,
                     const DocumentStore& documents)
      : document_(document),
        encoding_(encoding),
        documents_(documents),
        lines_(SourceText::of(document.text.text())) {}

  DocumentDiagnostics build() {
    DocumentDiagnostics result{document_.uri, document_.version, {}};
    result.diagnostics.reserve(document_.analysis.findings.size() + 1);
    const CheckEnvironment& environment = *document_.environment;
    if (!environment.usable()) {
      result.diagnostics.push_back(
          documentDiagnostic(DiagnosticSeverity::Error, environment.specificationProblem));
    } else if (!environment.loaderReport.empty()) {
      result.diagnostics.push_back(documentDiagnostic(
          DiagnosticSeverity::Warning, "The specification " + environment.specificationPath +
                                           " has declarations that were passed over:\n" +
                                           environment.loaderReport));
    }
    for (const Finding& finding : document_.analysis.findings) {
      result.diagnostics.push_back(findingDiagnostic(finding));
    }
    return result;
  }

 private:
  // A problem of the whole document, shown on its first line.
  Diagnostic documentDiagnostic(DiagnosticSeverity severity, std::string message) const {
    const std::string& text = document_.text.text();
    std::size_t end = text.find_first_of("\r\n");
    if (end == std::string::npos) end = text.size();
    return {rangeOf(document_.text, {0, end}, encoding_),
            severity,
            kSpecificationCode,
            std::move(message),
            "",
            {}};
  }

  Diagnostic findingDiagnostic(const Finding& finding) const {
    Diagnostic diagnostic{
        rangeOf(document_.text, spanOf(lines_, finding.range), encoding_),
        finding.severity == Severity::Warning ? DiagnosticSeverity::Warning
                                              : DiagnosticSeverity::Error,
        ruleId(finding.rule),
        finding.message.empty() ? std::string(ruleId(finding.rule)) : finding.message,
        finding.element,
        {}};
    for (const RelatedLocation& place : finding.related) {
      diagnostic.related.push_back({locate(place), place.message});
    }
    return diagnostic;
  }

  Location locate(const RelatedLocation& place) const {
    if (place.file.empty() || place.file == document_.path || place.file == document_.uri) {
      return locationOf(document_.uri, document_.text, spanOf(lines_, place.range), encoding_);
    }
    TextDocument text = documents_.textOf(place.file);
    return locationOf(uriFromPath(place.file), text,
                      spanOf(SourceText::of(text.text()), place.range), encoding_);
  }

  const OpenDocument& document_;
  PositionEncoding encoding_;
  const DocumentStore& documents_;
  SourceText lines_;
};

}  // namespace

DocumentDiagnostics diagnosticsOf(const OpenDocument& document, PositionEncoding encoding,
                                  const DocumentStore& documents) {
  return DiagnosticsBuilder(document, encoding, documents).build();
}

}  // namespace vornix
