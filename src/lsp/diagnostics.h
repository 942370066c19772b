#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "lsp/open_document.h"
#include "lsp/position_encoding.h"
#include "report/finding.h"

namespace vornix {

// The protocol Location of a place in a file other than the document; null when unknown.
using ForeignLocation = std::function<nlohmann::json(const std::string& file, SourceRange range)>;

// The publishDiagnostics notification of a document after its check, as message text: the
// problem of its specification first (on line 1), then one diagnostic per finding, with the
// rule as code, its severity and, for races, the places of the racing micro-operations. The
// text is written directly: a large program has thousands of findings, and building them as
// JSON values first would cost more than the check.
std::string diagnosticsNotification(const OpenDocument& document, PositionEncoding encoding,
                                    const ForeignLocation& elsewhere);

}  // namespace vornix
