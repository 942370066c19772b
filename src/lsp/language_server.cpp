#include "lsp/language_server.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

#include "lsp/completion.h"
#include "lsp/definition.h"
#include "lsp/diagnostics.h"
#include "lsp/document_checker.h"
#include "lsp/document_symbols.h"
#include "lsp/hover.h"
#include "lsp/json_rpc.h"
#include "lsp/message_writer.h"
#include "lsp/protocol_types.h"
#include "lsp/references.h"
#include "lsp/source_offsets.h"
#include "lsp/uri.h"

namespace vornix {
namespace {

using nlohmann::json;

constexpr char kServerName[] = "vornix-ls";
constexpr int kIncrementalSync = 2;
constexpr std::size_t kRememberedCancellations = 256;
constexpr char kWatchRegistrationId[] = "vornix-watched-files";
constexpr char kNoFileProblem[] =
    "This document is not a local file, so no specification can be found for it.";

// A member of an object, or null when the value is no object or lacks it.
const json& member(const json& value, const char* name) {
  static const json kNull;
  if (!value.is_object()) return kNull;
  auto found = value.find(name);
  return found == value.end() ? kNull : *found;
}

bool flag(const json& value, std::initializer_list<const char*> path) {
  const json* current = &value;
  for (const char* name : path) current = &member(*current, name);
  return current->is_boolean() && current->get<bool>();
}

bool listHolds(const json& list, const char* wanted) {
  return list.is_array() && std::find(list.begin(), list.end(), json(wanted)) != list.end();
}

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

LanguageServer::LanguageServer(DocumentChecker& checker, FileSystem& fs, MessageWriter& writer,
                               std::ostream& log)
    : checker_(checker), writer_(writer), log_(log), environments_(fs) {
  auto noFile = std::make_shared<CheckEnvironment>();
  noFile->specificationProblem = kNoFileProblem;
  noFileEnvironment_ = std::move(noFile);
}

void LanguageServer::send(const json& message) {
  sendText(serialize(message));
}

void LanguageServer::sendText(const std::string& message) {
  if (!writer_.write(message)) {
    log_ << kServerName << ": the output is closed; stopping\n";
    finish(1);
  }
}

void LanguageServer::finish(int status) {
  state_ = State::Exited;
  exitStatus_ = status;
}

void LanguageServer::handleBadFrame(const std::string& problem) {
  log_ << kServerName << ": " << problem << "\n";
  send(errorMessage(nullptr, RpcError::ParseError, problem));
}

void LanguageServer::handleEndOfInput(const std::string& problem) {
  if (!problem.empty()) log_ << kServerName << ": " << problem << "\n";
  finish(state_ == State::ShutDown ? 0 : 1);
}

void LanguageServer::handleMessage(std::string_view body) {
  json message = json::parse(body, nullptr, false);
  if (message.is_discarded()) {
    send(errorMessage(nullptr, RpcError::ParseError, "the message is not valid JSON"));
    return;
  }
  if (!message.is_object()) {
    send(errorMessage(nullptr, RpcError::InvalidRequest, "a message must be a JSON object"));
    return;
  }
  const bool hasId = message.contains("id");
  const json id = hasId && isRequestId(message["id"]) ? message["id"] : json();
  const json& method = member(message, "method");
  if (!method.is_string() && hasId && (message.contains("result") || message.contains("error"))) {
    return;  // the answer to one of our own requests
  }
  const json& params = member(message, "params");
  const bool valid = member(message, "jsonrpc") == "2.0" && method.is_string() &&
                     (!hasId || !id.is_null()) &&
                     (params.is_null() || params.is_object() || params.is_array());
  if (!valid) {
    if (hasId || !method.is_string()) {
      send(errorMessage(id, RpcError::InvalidRequest, "not a JSON-RPC 2.0 request"));
    } else {
      log_ << kServerName << ": ignored a malformed notification\n";
    }
    return;
  }
  if (hasId) {
    handleRequest(id, method.get<std::string>(), params);
  } else {
    handleNotification(method.get<std::string>(), params);
  }
}

void LanguageServer::handleRequest(const json& id, const std::string& method, const json& params) {
  static const std::map<std::string_view, Handler> kHandlers = {
      {"initialize", &LanguageServer::initialize},
      {"shutdown", &LanguageServer::shutdown},
      {"textDocument/hover", &LanguageServer::hover},
      {"textDocument/definition", &LanguageServer::definition},
      {"textDocument/references", &LanguageServer::references},
      {"textDocument/completion", &LanguageServer::completion},
      {"textDocument/documentSymbol", &LanguageServer::documentSymbol},
  };
  if (state_ == State::Uninitialized && method != "initialize") {
    send(errorMessage(id, RpcError::ServerNotInitialized, "the server is not initialized yet"));
    return;
  }
  if (state_ == State::ShutDown) {
    send(errorMessage(id, RpcError::InvalidRequest, "the server is shutting down"));
    return;
  }
  auto cancelled = std::find(cancelled_.begin(), cancelled_.end(), id.dump());
  if (cancelled != cancelled_.end()) {
    cancelled_.erase(cancelled);
    send(errorMessage(id, RpcError::RequestCancelled, "the request was cancelled"));
    return;
  }
  auto handler = kHandlers.find(method);
  if (handler == kHandlers.end()) {
    send(errorMessage(id, RpcError::MethodNotFound, "unknown method " + method));
    return;
  }
  try {
    send(resultMessage(id, (this->*handler->second)(params)));
  } catch (const RequestFailure& failure) {
    send(errorMessage(id, failure.code, failure.what()));
  } catch (const json::exception& error) {
    send(errorMessage(id, RpcError::InvalidParams, error.what()));
  } catch (const std::exception& error) {
    send(errorMessage(id, RpcError::InternalError, error.what()));
  }
}

void LanguageServer::handleNotification(const std::string& method, const json& params) {
  static const std::map<std::string_view, NotificationHandler> kHandlers = {
      {"initialized", &LanguageServer::initialized},
      {"$/cancelRequest", &LanguageServer::cancelRequest},
      {"textDocument/didOpen", &LanguageServer::didOpen},
      {"textDocument/didChange", &LanguageServer::didChange},
      {"textDocument/didSave", &LanguageServer::didSave},
      {"textDocument/didClose", &LanguageServer::didClose},
      {"workspace/didChangeWatchedFiles", &LanguageServer::didChangeWatchedFiles},
      {"workspace/didChangeConfiguration", &LanguageServer::didChangeConfiguration},
  };
  if (method == "exit") {
    finish(state_ == State::ShutDown ? 0 : 1);
    return;
  }
  if (state_ != State::Running) return;  // dropped before initialize and after shutdown
  auto handler = kHandlers.find(method);
  if (handler == kHandlers.end()) return;  // "$/" notifications and others may be ignored
  try {
    (this->*handler->second)(params);
  } catch (const std::exception& error) {
    log_ << kServerName << ": " << method << " ignored: " << error.what() << "\n";
  }
}

json LanguageServer::initialize(const json& params) {
  if (state_ != State::Uninitialized) {
    throw RequestFailure(RpcError::InvalidRequest, "initialize was already received");
  }
  const json& capabilities = member(params, "capabilities");
  const json& textDocument = member(capabilities, "textDocument");
  if (listHolds(member(member(capabilities, "general"), "positionEncodings"), "utf-8")) {
    encoding_ = PositionEncoding::Utf8;
  }
  markdownHover_ = listHolds(member(member(textDocument, "hover"), "contentFormat"), "markdown");
  hierarchicalSymbols_ =
      flag(textDocument, {"documentSymbol", "hierarchicalDocumentSymbolSupport"});
  watchFiles_ = flag(capabilities, {"workspace", "didChangeWatchedFiles", "dynamicRegistration"});
  const json& option = member(member(params, "initializationOptions"), "specification");
  if (option.is_string()) specificationOption_ = option.get<std::string>();
  state_ = State::Running;
  return {
      {"capabilities",
       {{"positionEncoding", encodingName(encoding_)},
        {"textDocumentSync",
         {{"openClose", true}, {"change", kIncrementalSync}, {"save", {{"includeText", false}}}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"completionProvider", {{"triggerCharacters", {"=", ":"}}}},
        {"documentSymbolProvider", true}}},
      {"serverInfo", {{"name", kServerName}}}};
}

json LanguageServer::shutdown(const json&) {
  state_ = State::ShutDown;
  return nullptr;
}

void LanguageServer::initialized(const json&) {
  if (!watchFiles_) return;
  json watchers =
      json::array({{{"globPattern", "**/*.spec"}}, {{"globPattern", "**/general/*.txt"}}});
  json registration = {{"id", kWatchRegistrationId},
                       {"method", "workspace/didChangeWatchedFiles"},
                       {"registerOptions", {{"watchers", watchers}}}};
  send(requestMessage(kWatchRegistrationId, "client/registerCapability",
                      {{"registrations", json::array({registration})}}));
}

void LanguageServer::cancelRequest(const json& params) {
  const json& id = member(params, "id");
  if (!isRequestId(id)) return;
  // Requests are answered in order, so only one that has not arrived yet can still be cancelled.
  cancelled_.push_back(id.dump());
  if (cancelled_.size() > kRememberedCancellations) cancelled_.pop_front();
}

std::shared_ptr<const CheckEnvironment> LanguageServer::environmentFor(
    const OpenDocument& document) {
  if (document.path.empty()) return noFileEnvironment_;
  return environments_.environmentFor(document.folder, specificationOption_);
}

void LanguageServer::didOpen(const json& params) {
  const json& item = params.at("textDocument");
  OpenDocument document;
  document.uri = item.at("uri").get<std::string>();
  document.path = pathFromUri(document.uri).value_or("");
  document.folder = folderOf(document.path);
  document.version =
      member(item, "version").is_number_integer() ? item["version"].get<std::int64_t>() : 0;
  document.text.replaceAll(item.at("text").get<std::string>());
  document.environment = environmentFor(document);
  documents_.insert_or_assign(document.uri, std::move(document));
}

void LanguageServer::didChange(const json& params) {
  const json& identifier = params.at("textDocument");
  auto found = documents_.find(identifier.at("uri").get<std::string>());
  if (found == documents_.end()) {
    log_ << kServerName << ": a change to a document that is not open was ignored\n";
    return;
  }
  OpenDocument& document = found->second;
  document.changed = true;  // also when a malformed change below stops the others
  if (member(identifier, "version").is_number_integer()) {
    document.version = identifier["version"].get<std::int64_t>();
  }
  for (const json& change : params.at("contentChanges")) {
    std::string text = change.at("text").get<std::string>();
    const json& range = member(change, "range");
    if (range.is_null()) {
      document.text.replaceAll(std::move(text));
      continue;
    }
    std::size_t begin = document.text.offsetAt(positionFromJson(range.at("start")), encoding_);
    std::size_t end = document.text.offsetAt(positionFromJson(range.at("end")), encoding_);
    document.text.replace(begin, end, text);
  }
}

void LanguageServer::didSave(const json&) {
  reloadEnvironments();
}

void LanguageServer::didChangeWatchedFiles(const json&) {
  reloadEnvironments();
}

void LanguageServer::didChangeConfiguration(const json& params) {
  const json& settings = member(params, "settings");
  const json& ours = member(settings, "vornix");
  const json& option = member(ours.is_null() ? settings : ours, "specification");
  if (!option.is_string()) return;
  specificationOption_ = option.get<std::string>();
  reloadEnvironments();
}

void LanguageServer::reloadEnvironments() {
  environments_.clear();
  for (auto& [uri, document] : documents_) {
    document.environment = environmentFor(document);
    document.changed = true;
  }
}

void LanguageServer::didClose(const json& params) {
  std::string uri = params.at("textDocument").at("uri").get<std::string>();
  if (documents_.erase(uri) == 0) return;
  send(notificationMessage("textDocument/publishDiagnostics",
                           {{"uri", uri}, {"diagnostics", json::array()}}));
}

void LanguageServer::checkChangedDocuments() {
  for (auto& [uri, document] : documents_) {
    if (finished()) return;
    if (document.changed) check(document);
  }
}

void LanguageServer::check(OpenDocument& document) {
  const std::string& name = document.path.empty() ? document.uri : document.path;
  // The old results are released once the new diagnostics are out, before their environment.
  std::shared_ptr<const CheckEnvironment> oldEnvironment = std::move(document.checkedEnvironment);
  DocumentAnalysis oldAnalysis = std::move(document.analysis);
  document.analysis = DocumentAnalysis();
  document.index = DocumentIndex();
  document.indexed = false;
  document.checkedEnvironment = document.environment;
  try {
    document.analysis = checker_.analyze(name, document.text.text(), *document.environment);
  } catch (const std::exception& error) {
    log_ << kServerName << ": the check of " << name << " failed: " << error.what() << "\n";
    document.analysis = DocumentAnalysis();
  }
  if (!document.environment->usable()) {
    // Without declarations every name would be reported; only the syntax is worth showing.
    std::erase_if(document.analysis.findings,
                  [](const Finding& finding) { return finding.rule != Rule::Syntax; });
  }
  document.changed = false;
  publish(document);
}

void LanguageServer::publish(const OpenDocument& document) {
  auto elsewhere = [this](const std::string& file, SourceRange range) {
    return foreignLocation(file, range);
  };
  sendText(diagnosticsNotification(document, encoding_, elsewhere));
}

json LanguageServer::foreignLocation(const std::string& file, SourceRange range) const {
  std::string uri = uriFromPath(file);
  auto open = documents_.find(uri);
  TextDocument text(open != documents_.end() ? open->second.text.text() : readFile(file));
  return locationToJson(uri, text, SourceOffsets(text.text()).spanOf(range), encoding_);
}

OpenDocument* LanguageServer::currentDocument(const json& params) {
  auto found = documents_.find(params.at("textDocument").at("uri").get<std::string>());
  if (found == documents_.end()) return nullptr;
  OpenDocument& document = found->second;
  if (document.changed) check(document);
  if (!document.indexed) {
    if (document.analysis.buildIndex)
      document.index = document.analysis.buildIndex(document.text.text());
    document.indexed = true;
  }
  return &document;
}

json LanguageServer::hover(const json& params) {
  Position position = positionFromJson(params.at("position"));
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return hoverAt(*document, document->text.offsetAt(position, encoding_), encoding_,
                 markdownHover_);
}

json LanguageServer::definition(const json& params) {
  Position position = positionFromJson(params.at("position"));
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return definitionAt(*document, document->text.offsetAt(position, encoding_), encoding_);
}

json LanguageServer::references(const json& params) {
  Position position = positionFromJson(params.at("position"));
  bool includeDeclaration = flag(params, {"context", "includeDeclaration"});
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return referencesAt(*document, document->text.offsetAt(position, encoding_), encoding_,
                      includeDeclaration);
}

json LanguageServer::completion(const json& params) {
  Position position = positionFromJson(params.at("position"));
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return completionAt(*document, document->text.offsetAt(position, encoding_));
}

json LanguageServer::documentSymbol(const json& params) {
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return documentSymbols(*document, encoding_, hierarchicalSymbols_);
}

}  // namespace vornix
