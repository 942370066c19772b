#pragma once

#include <string>

#include "lsp/workspace/document_index.h"
#include "lsp/workspace/position_encoding.h"
#include "lsp/workspace/text_document.h"

namespace vornix {

// A stretch of a document in protocol positions.
struct Range {
  Position start;
  Position end;
};

// A range in the document (or file) a URI names.
struct Location {
  std::string uri;
  Range range;
};

Range rangeOf(const TextDocument& document, TextSpan span, PositionEncoding encoding);
Location locationOf(std::string uri, const TextDocument& document, TextSpan span,
                    PositionEncoding encoding);

}  // namespace vornix
