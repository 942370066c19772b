#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "lsp/document_index.h"
#include "lsp/position_encoding.h"
#include "lsp/text_document.h"

namespace vornix {

// Reads {"line": n, "character": n}; throws nlohmann::json::exception on another shape.
Position positionFromJson(const nlohmann::json& position);
nlohmann::json positionToJson(Position position);
nlohmann::json rangeToJson(const TextDocument& document, TextSpan span, PositionEncoding encoding);
nlohmann::json locationToJson(const std::string& uri, const TextDocument& document, TextSpan span,
                              PositionEncoding encoding);

// Message text as JSON: every byte that is not valid UTF-8 becomes U+FFFD instead of an
// exception.
std::string serialize(const nlohmann::json& message);

}  // namespace vornix
