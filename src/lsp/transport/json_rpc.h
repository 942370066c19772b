#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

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
  RequestFailed = -32803,
};

// Thrown by a request handler to answer with an error.
class RequestFailure : public std::runtime_error {
 public:
  RequestFailure(RpcError code, const std::string& message)
      : std::runtime_error(message), code(code) {}
  RpcError code;
};

// One message body as JSON-RPC 2.0 reads it.
struct RpcMessage {
  enum class Kind {
    Request,          // `id`, `method` and `params`
    Notification,     // `method` and `params`
    Response,         // the answer to a request of the server's own: nothing to do
    Invalid,          // to be answered with `error` and `problem` (to `id`, null when unreadable)
    BadNotification,  // a malformed message without an id: it gets no answer
  };
  Kind kind = Kind::Invalid;
  nlohmann::json id;
  std::string method;
  nlohmann::json params;  // null, an object or an array
  RpcError error = RpcError::InvalidRequest;
  std::string problem;
};

RpcMessage readRpcMessage(std::string_view body);

// A request id: an integer or a string (null stands for an id that could not be read).
bool isRequestId(const nlohmann::json& id);

// A member of an object, or null when the value is no object or lacks it.
const nlohmann::json& memberOf(const nlohmann::json& value, const char* name);

nlohmann::json resultMessage(const nlohmann::json& id, nlohmann::json result);
nlohmann::json errorMessage(const nlohmann::json& id, RpcError code, const std::string& text);
nlohmann::json notificationMessage(const std::string& method, nlohmann::json params);
nlohmann::json requestMessage(const nlohmann::json& id, const std::string& method,
                              nlohmann::json params);

// Message text as JSON: every byte that is not valid UTF-8 becomes U+FFFD instead of an
// exception.
std::string serialize(const nlohmann::json& message);

}  // namespace vornix
