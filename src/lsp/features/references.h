#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "lsp/features/location.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

// Every use in the document of the micro-operation, element or generalized operator at
// `offset`, in text order; a micro-operation's definitions too when `includeDeclaration`.
// Nothing when there is no name at `offset`.
std::optional<std::vector<Location>> referencesAt(const OpenDocument& document, std::size_t offset,
                                                  PositionEncoding encoding,
                                                  bool includeDeclaration);

}  // namespace vornix
