/*
 * Converts the span of each block in the document's index to its first and last line, and keeps
 * those that cover more than one line.
 */
#include "lsp/features/folding_ranges.h"

namespace vornix {

std::vector<FoldingRange> foldingRangesOf(const OpenDocument& document) {
  std::vector<FoldingRange> ranges;
  for (const IndexedBlock& block : document.index.blocks) {
    // Lines do not depend on the encoding.
    const Position start = document.text.positionAt(block.span.begin, PositionEncoding::Utf8);
    const Position end = document.text.positionAt(block.span.end, PositionEncoding::Utf8);
    if (end.line > start.line) ranges.push_back({start.line, end.line});
  }
  return ranges;
}

}  // namespace vornix
