#include "lsp/transport/json_rpc.h"

namespace vornix {
namespace {

using nlohmann::json;

RpcMessage invalid(json id, RpcError error, std::string problem) {
  RpcMessage message;
  message.kind = RpcMessage::Kind::Invalid;
  message.id = std::move(id);
  message.error = error;
  message.problem = std::move(problem);
  return message;
}

}  // namespace

RpcMessage readRpcMessage(std::string_view body) {
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    return invalid(nullptr, RpcError::ParseError, "the message is not valid JSON");
  }
  if (!message.is_object()) {
    return invalid(nullptr, RpcError::InvalidRequest, "a message must be a JSON object");
  }
  const bool hasId = message.contains("id");
  json id = hasId && isRequestId(message["id"]) ? message["id"] : json();
  const json& method = memberOf(message, "method");
  RpcMessage read;
  if (!method.is_string() && hasId && (message.contains("result") || message.contains("error"))) {
    read.kind = RpcMessage::Kind::Response;
    return read;
  }
  const json& params = memberOf(message, "params");
  const bool valid = memberOf(message, "jsonrpc") == "2.0" && method.is_string() &&
                     (!hasId || !id.is_null()) &&
                     (params.is_null() || params.is_object() || params.is_array());
  if (!valid) {
    if (hasId || !method.is_string()) {
      return invalid(std::move(id), RpcError::InvalidRequest, "not a JSON-RPC 2.0 request");
    }
    read.kind = RpcMessage::Kind::BadNotification;
    return read;
  }
  read.kind = hasId ? RpcMessage::Kind::Request : RpcMessage::Kind::Notification;
  read.id = std::move(id);
  read.method = method.get<std::string>();
  if (!params.is_null()) read.params = std::move(message["params"]);
  return read;
}

bool isRequestId(const json& id) {
  return id.is_number_integer() || id.is_string();
}

const json& memberOf(const json& value, const char* name) {
  static const json kNull;
  if (!value.is_object()) return kNull;
  auto found = value.find(name);
  return found == value.end() ? kNull : *found;
}

json resultMessage(const json& id, json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

json errorMessage(const json& id, RpcError code, const std::string& text) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", static_cast<int>(code)}, {"message", text}}}};
}

json notificationMessage(const std::string& method, json params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

json requestMessage(const json& id, const std::string& method, json params) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}};
}

std::string serialize(const json& message) {
  return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace vornix
