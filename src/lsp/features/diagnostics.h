#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// What a document's publication says, as of its last check.
struct DocumentDiagnostics {
  std::string uri;
  std::int64_t version = 0;
  std::vector<Diagnostic> diagnostics;
};

// The diagnostics of a document after its check: the problem of its specification first (on
// line 1), then one per finding, with the rule as code, its severity and, for races, the
// places of the racing micro-operations. A place in another file is found in that file's open
// document, or else in the file itself.
DocumentDiagnostics diagnosticsOf(const OpenDocument& document, PositionEncoding encoding,
                                  const DocumentStore& documents);

}  // namespace vornix
