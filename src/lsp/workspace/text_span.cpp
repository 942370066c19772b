/*
 * Turns the checker's line and column ranges into byte spans; corners at offsets 30 and 25 give
 * the empty span [30, 30).
 */
#include "lsp/workspace/text_span.h"

#include <algorithm>

#include "common/source_text.h"

namespace vornix {

TextSpan spanOf(const SourceText& text, const SourceRange& range) {
  const auto begin = static_cast<std::size_t>(text.offsetOf(range.line, range.column));
  const auto end = static_cast<std::size_t>(text.offsetOf(range.endLine, range.endColumn));
  return {begin, std::max(begin, end)};
}

}  // namespace vornix
