#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace vornix {

// Error codes of JSON-RPC 2.0 and of the language server protocol.
enum class RpcError : int {
  ParseError = -32700,
  InvalidRequest = -32600,
  MethodNotFound = -32601,
  InvalidParams = -32602,
  InternalError = -32603,
  ServerNotInitialized = -32002,
  RequestCancelled = -32800,
};

// Thrown by a request handler to answer with an error.
class RequestFailure : public std::runtime_error {
 public:
  RequestFailure(RpcError code, const std::string& message)
      : std::runtime_error(message), code(code) {}
  RpcError code;
};

// A request id: an integer or a string (null stands for an id that could not be read).
bool isRequestId(const nlohmann::json& id);

nlohmann::json resultMessage(const nlohmann::json& id, nlohmann::json result);
nlohmann::json errorMessage(const nlohmann::json& id, RpcError code, const std::string& text);
nlohmann::json notificationMessage(const std::string& method, nlohmann::json params);
nlohmann::json requestMessage(const nlohmann::json& id, const std::string& method,
                              nlohmann::json params);

}  // namespace vornix
