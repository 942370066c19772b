#pragma once

#include <cstdint>
#include <vector>

#include "lsp/workspace/open_document.h"

namespace vornix {

// A stretch of whole lines (from 0) the editor may fold.
struct FoldingRange {
  std::uint32_t startLine = 0;
  std::uint32_t endLine = 0;
};

// The three blocks, each from its header to its last element; a block of one line folds not.
std::vector<FoldingRange> foldingRangesOf(const OpenDocument& document);

}  // namespace vornix
