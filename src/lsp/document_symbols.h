#pragma once

#include <nlohmann/json.hpp>

#include "lsp/open_document.h"
#include "lsp/position_encoding.h"

namespace vornix {

// The outline: the three blocks with their micro-instructions, micro-operations and logical
// conditions, as a tree of DocumentSymbol, or as a flat list of SymbolInformation naming each
// element's block when the client cannot show a tree.
nlohmann::json documentSymbols(const OpenDocument& document, PositionEncoding encoding,
                               bool hierarchical);

}  // namespace vornix
