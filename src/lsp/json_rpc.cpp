#include "lsp/json_rpc.h"

namespace vornix {

bool isRequestId(const nlohmann::json& id) {
  return id.is_number_integer() || id.is_string();
}

nlohmann::json resultMessage(const nlohmann::json& id, nlohmann::json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

nlohmann::json errorMessage(const nlohmann::json& id, RpcError code, const std::string& text) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", static_cast<int>(code)}, {"message", text}}}};
}

nlohmann::json notificationMessage(const std::string& method, nlohmann::json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

nlohmann::json requestMessage(const nlohmann::json& id, const std::string& method,
                              nlohmann::json params) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

}  // namespace vornix
