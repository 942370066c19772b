#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "lsp/open_document.h"

namespace vornix {

// The completion list at `offset`, read from the text around it (so that it works while the
// line is still incomplete): after a micro-instruction's "=", the micro-operations of the
// program; in a body or a condition, the declared elements; where a micro-operation's body
// is still a bare name, the generalized operators too.
nlohmann::json completionAt(const OpenDocument& document, std::size_t offset);

}  // namespace vornix
