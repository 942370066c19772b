#include "lsp/protocol_types.h"

#include <limits>

namespace vornix {
namespace {

std::uint32_t coordinate(const nlohmann::json& value) {
  auto number = value.get<std::int64_t>();
  if (number < 0) return 0;
  if (number > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::uint32_t>(number);
}

}  // namespace

Position positionFromJson(const nlohmann::json& position) {
  return {coordinate(position.at("line")), coordinate(position.at("character"))};
}

nlohmann::json positionToJson(Position position) {
  return {{"line", position.line}, {"character", position.character}};
}

nlohmann::json rangeToJson(const TextDocument& document, TextSpan span, PositionEncoding encoding) {
  return {{"start", positionToJson(document.positionAt(span.begin, encoding))},
          {"end", positionToJson(document.positionAt(span.end, encoding))}};
}

nlohmann::json locationToJson(const std::string& uri, const TextDocument& document, TextSpan span,
                              PositionEncoding encoding) {
  return {{"uri", uri}, {"range", rangeToJson(document, span, encoding)}};
}

std::string serialize(const nlohmann::json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vornix
