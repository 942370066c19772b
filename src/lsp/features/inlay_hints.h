#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lsp/features/location.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

// A note shown after a name: the bits its access touches (":8").
struct InlayHint {
  Position position;
  std::string label;
};

// The access widths of the declared operands in [begin, end], each just after its name: of
// the operands of the elements with a width finding, or of every one when `allOperands`.
std::vector<InlayHint> inlayHintsOf(const OpenDocument& document, std::size_t begin,
                                    std::size_t end, bool allOperands, PositionEncoding encoding);

}  // namespace vornix
