#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "lsp/open_document.h"
#include "lsp/position_encoding.h"

namespace vornix {

// The hover of the name at `offset`: a declared element's declaration, a micro-operation's
// body, the file of a generalized operator; null when there is no name there.
nlohmann::json hoverAt(const OpenDocument& document, std::size_t offset, PositionEncoding encoding,
                       bool markdown);

}  // namespace vornix
