#pragma once

#include <cstddef>
#include <optional>

#include "lsp/features/location.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

// Where the name at `offset` is defined: a micro-operation's definition in the program, a
// declared element's declaration in the specification file, a generalized operator's file;
// nothing when there is none.
std::optional<Location> definitionAt(const OpenDocument& document, std::size_t offset,
                                     PositionEncoding encoding);

}  // namespace vornix
