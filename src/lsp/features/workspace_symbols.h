#pragma once

#include <string_view>
#include <vector>

#include "lsp/features/document_symbols.h"

namespace vornix {

// The micro-instructions, micro-operations and logical conditions of the documents whose name
// holds `query` (letter case ignored; an empty query matches every one), document by document
// in the order given, each in text order.
std::vector<SymbolInformation> workspaceSymbols(const std::vector<const OpenDocument*>& documents,
                                                std::string_view query, PositionEncoding encoding);

}  // namespace vornix
