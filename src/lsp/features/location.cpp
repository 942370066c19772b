#include "lsp/features/location.h"

namespace vornix {

Range rangeOf(const TextDocument& document, TextSpan span, PositionEncoding encoding) {
  return {document.positionAt(span.begin, encoding), document.positionAt(span.end, encoding)};
}

Location locationOf(std::string uri, const TextDocument& document, TextSpan span,
                    PositionEncoding encoding) {
  return {std::move(uri), rangeOf(document, span, encoding)};
}

}  // namespace vornix
