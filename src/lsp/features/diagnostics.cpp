/*
 * Turns the results of a check into protocol diagnostics, converting line and column ranges first
 * to byte spans and then to positions in the client's encoding. The constructor settles how lines
 * are counted, and spanIn follows that choice for the finding's own range and for related places
 * in the same document. The maker keeps references to the document and the store, so both must
 * outlive it.
 */
#include "lsp/features/diagnostics.h"

#include <algorithm>

#include "lsp/workspace/document_store.h"
#include "lsp/workspace/text_span.h"
#include "lsp/workspace/uri.h"

namespace vornix {
namespace {

// Diagnostic::code is a view, so it needs text with static storage; a view of a temporary string
// would dangle.
constexpr std::string_view kSpecificationCode = "specification";

}  // namespace

DiagnosticMaker::DiagnosticMaker(const OpenDocument& document, PositionEncoding encoding,
                                 const DocumentStore& documents, bool fewFindings)
    : document_(document), encoding_(encoding), documents_(documents) {
  // The count is made once and shared by the findings that follow. When it is skipped, lines_
  // stays empty, which is what spanIn tests.
  if (!fewFindings) lines_ = SourceText::of(document.text.text());
}

std::vector<Diagnostic> DiagnosticMaker::documentDiagnostics() const {
  std::vector<Diagnostic> diagnostics;
  const CheckEnvironment& environment = *document_.environment;
  // At most one diagnostic results: an unusable specification hides the loader's report.
  if (!environment.usable()) {
    diagnostics.push_back(
        documentDiagnostic(DiagnosticSeverity::Error, environment.specificationProblem));
  } else if (!environment.loaderReport.empty()) {
    diagnostics.push_back(documentDiagnostic(DiagnosticSeverity::Warning,
                                             "The specification " + environment.specificationPath +
                                                 " has declarations that were passed over:\n" +
                                                 environment.loaderReport));
  }
  return diagnostics;
}

// A problem of the whole document, shown on its first line.
Diagnostic DiagnosticMaker::documentDiagnostic(DiagnosticSeverity severity,
                                               std::string message) const {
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

// A severity other than Warning becomes Error, and a finding without a message shows its rule's id
// instead.
Diagnostic DiagnosticMaker::findingDiagnostic(const Finding& finding) const {
  Diagnostic diagnostic{
      rangeOf(document_.text, spanIn(finding.range), encoding_),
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

// As spanOf counts, from the line starts of a text whose lines end at line feeds only.
TextSpan DiagnosticMaker::spanIn(const SourceRange& range) const {
  if (lines_) return spanOf(*lines_, range);
  const std::vector<std::size_t>& starts = document_.text.lineStarts();
  const std::size_t size = document_.text.text().size();
  auto offsetOf = [&](std::uint32_t line, std::uint32_t column) -> std::size_t {
    line = std::max<std::uint32_t>(line, 1);
    if (line > starts.size()) return size;
    const std::size_t begin = starts[line - 1];
    const std::size_t end = line < starts.size() ? starts[line] - 1 : size;
    return begin + std::min<std::size_t>(column == 0 ? 0 : column - 1, end - begin);
  };
  const std::size_t begin = offsetOf(range.line, range.column);
  // A range whose end comes before its begin collapses to an empty span at the begin.
  return {begin, std::max(begin, offsetOf(range.endLine, range.endColumn))};
}

// A place without a file belongs to this document, which may also be named by its path or its URI.
// For another file the lines are counted afresh from that file's text, whatever `fewFindings`
// said.
Location DiagnosticMaker::locate(const RelatedLocation& place) const {
  if (place.file.empty() || place.file == document_.path || place.file == document_.uri) {
    return locationOf(document_.uri, document_.text, spanIn(place.range), encoding_);
  }
  TextDocument text = documents_.textOf(place.file);
  return locationOf(uriFromPath(place.file), text, spanOf(SourceText::of(text.text()), place.range),
                    encoding_);
}

}  // namespace vornix
