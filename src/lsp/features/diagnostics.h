#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/source_text.h"
#include "lsp/features/location.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

class DocumentStore;

// The protocol's severities that diagnostics use, with their numbers.
enum class DiagnosticSeverity { Error = 1, Warning = 2 };

struct RelatedInformation {
  Location location;
  std::string message;
};

struct Diagnostic {
  Range range;
  DiagnosticSeverity severity = DiagnosticSeverity::Error;
  std::string_view code;  // a rule's id, or "specification"
  std::string message;
  std::string element;  // the micro-element the finding is about; empty when none
  std::vector<RelatedInformation> related;
};

// Makes the diagnostics of a document after its check: the problem of its specification first
// (on line 1), then one per finding, with the rule as code, its severity and, for races, the
// places of the racing micro-operations. A place in another file is found in that file's open
// document, or else in the file itself.
class DiagnosticMaker {
 public:
  // `fewFindings`: only some findings will be made, so the document's lines are taken from its
  // text's line starts instead of being counted again; only for a text without carriage returns
  // (where both count lines alike).
  DiagnosticMaker(const OpenDocument& document, PositionEncoding encoding,
                  const DocumentStore& documents, bool fewFindings);

  // The problem of the specification, when there is one.
  std::vector<Diagnostic> documentDiagnostics() const;
  Diagnostic findingDiagnostic(const Finding& finding) const;

 private:
  Diagnostic documentDiagnostic(DiagnosticSeverity severity, std::string message) const;
  TextSpan spanIn(const SourceRange& range) const;
  Location locate(const RelatedLocation& place) const;

  const OpenDocument& document_;
  PositionEncoding encoding_;
  const DocumentStore& documents_;
  std::optional<SourceText> lines_;  // none when the line starts are used
};

}  // namespace vornix
