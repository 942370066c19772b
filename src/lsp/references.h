#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "lsp/open_document.h"
#include "lsp/position_encoding.h"

namespace vornix {

// Every use in the document of the micro-operation, element or generalized operator at
// `offset`, in text order; a micro-operation's definitions too when `includeDeclaration`.
nlohmann::json referencesAt(const OpenDocument& document, std::size_t offset,
                            PositionEncoding encoding, bool includeDeclaration);

}  // namespace vornix
