/*
 * Converts a range's two corners separately; offsets 12 and 9 give the empty span 12..12.
 */
#include "lsp/workspace/source_offsets.h"

#include <algorithm>

namespace vornix {

TextSpan SourceOffsets::spanOf(const SourceRange& range) const {
  std::size_t begin = offsetOf(range.line, range.column);
  return {begin, std::max(begin, offsetOf(range.endLine, range.endColumn))};
}

}  // namespace vornix
