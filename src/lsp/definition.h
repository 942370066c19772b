#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "lsp/open_document.h"
#include "lsp/position_encoding.h"

namespace vornix {

// Where the name at `offset` is defined: a micro-operation's definition in the program, a
// declared element's declaration in the specification file, a generalized operator's file;
// null when there is none.
nlohmann::json definitionAt(const OpenDocument& document, std::size_t offset,
                            PositionEncoding encoding);

}  // namespace vornix
