#include "lsp/language_server.h"

#include <algorithm>
#include <ostream>

#include "lsp/features/code_actions.h"
#include "lsp/features/completion.h"
#include "lsp/features/definition.h"
#include "lsp/features/diagnostics.h"
#include "lsp/features/document_symbols.h"
#include "lsp/features/folding_ranges.h"
#include "lsp/features/formatting.h"
#include "lsp/features/hover.h"
#include "lsp/features/inlay_hints.h"
#include "lsp/features/references.h"
#include "lsp/features/rename.h"
#include "lsp/features/semantic_tokens.h"
#include "lsp/features/workspace_symbols.h"
#include "lsp/transport/json_rpc.h"
#include "lsp/transport/message_writer.h"
#include "lsp/transport/server_log.h"

namespace vornix {
namespace {

using nlohmann::json;

constexpr std::size_t kRememberedCancellations = 256;
constexpr char kWatchRegistrationId[] = "vornix-watched-files";

std::string uriOf(const json& params) {
  return params.at("textDocument").at("uri").get<std::string>();
}

}  // namespace

LanguageServer::LanguageServer(DocumentChecker& checker, FileSystem& fs, MessageWriter& writer,
                               std::ostream& log)
    : writer_(writer),
      log_(log),
      documents_(fs),
      environments_(fs),
      checks_(checker, log, [this](OpenDocument& document) { return publish(document); }) {}

bool LanguageServer::send(const json& message) {
  return sendText(serialize(message));
}

bool LanguageServer::sendText(const std::string& message) {
  if (writer_.write(message)) return true;
  logLine(log_) << "the output is closed; stopping\n";
  finish(1);
  return false;
}

void LanguageServer::finish(int status) {
  state_ = State::Exited;
  exitStatus_ = status;
}

void LanguageServer::handleBadFrame(const std::string& problem) {
  logLine(log_) << problem << "\n";
  send(errorMessage(nullptr, RpcError::ParseError, problem));
}

void LanguageServer::handleEndOfInput(const std::string& problem) {
  if (!problem.empty()) logLine(log_) << problem << "\n";
  finish(state_ == State::ShutDown ? 0 : 1);
}

void LanguageServer::handleMessage(std::string_view body) {
  RpcMessage message = readRpcMessage(body);
  switch (message.kind) {
    case RpcMessage::Kind::Request:
      handleRequest(message.id, message.method, message.params);
      break;
    case RpcMessage::Kind::Notification:
      handleNotification(message.method, message.params);
      break;
    case RpcMessage::Kind::Response:
      break;  // the answer to one of our own requests
    case RpcMessage::Kind::Invalid:
      send(errorMessage(message.id, message.error, message.problem));
      break;
    case RpcMessage::Kind::BadNotification:
      logLine(log_) << "ignored a malformed notification\n";
      break;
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
      {"workspace/symbol", &LanguageServer::workspaceSymbol},
      {"textDocument/prepareRename", &LanguageServer::prepareRename},
      {"textDocument/rename", &LanguageServer::rename},
      {"textDocument/foldingRange", &LanguageServer::foldingRange},
      {"textDocument/formatting", &LanguageServer::formatting},
      {"textDocument/rangeFormatting", &LanguageServer::rangeFormatting},
      {"textDocument/semanticTokens/full", &LanguageServer::semanticTokens},
      {"textDocument/inlayHint", &LanguageServer::inlayHint},
      {"textDocument/codeAction", &LanguageServer::codeAction},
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
    logLine(log_) << method << " ignored: " << error.what() << "\n";
  }
}

json LanguageServer::initialize(const json& params) {
  if (state_ != State::Uninitialized) {
    throw RequestFailure(RpcError::InvalidRequest, "initialize was already received");
  }
  client_ = clientCapabilitiesFromJson(params);
  if (client_.specification) environments_.setSpecificationOption(*client_.specification);
  state_ = State::Running;
  return initializeResultJson(client_.encoding, kServerName);
}

json LanguageServer::shutdown(const json&) {
  state_ = State::ShutDown;
  return nullptr;
}

void LanguageServer::initialized(const json&) {
  if (!client_.watchFiles) return;
  send(requestMessage(kWatchRegistrationId, "client/registerCapability",
                      watchedFilesRegistrationJson(kWatchRegistrationId)));
}

void LanguageServer::cancelRequest(const json& params) {
  const json& id = memberOf(params, "id");
  if (!isRequestId(id)) return;
  // Requests are answered in order, so only one that has not arrived yet can still be cancelled.
  cancelled_.push_back(id.dump());
  if (cancelled_.size() > kRememberedCancellations) cancelled_.pop_front();
}

void LanguageServer::didOpen(const json& params) {
  const json& item = params.at("textDocument");
  std::string uri = item.at("uri").get<std::string>();
  const json& version = memberOf(item, "version");
  OpenDocument document =
      DocumentStore::opened(uri, version.is_number_integer() ? version.get<std::int64_t>() : 0,
                            item.at("text").get<std::string>());
  environments_.reloadChangedProjects(documents_);
  document.environment = environments_.environmentFor(document);
  documents_.open(std::move(document));
}

void LanguageServer::didChange(const json& params) {
  const json& identifier = params.at("textDocument");
  const json& version = memberOf(identifier, "version");
  // Changed (and of the new version) also when a malformed change below stops the others.
  OpenDocument* document = documents_.beginChange(
      identifier.at("uri").get<std::string>(),
      version.is_number_integer() ? std::optional(version.get<std::int64_t>()) : std::nullopt);
  if (!document) {
    logLine(log_) << "a change to a document that is not open was ignored\n";
    return;
  }
  for (const json& change : params.at("contentChanges")) {
    DocumentStore::apply(*document, textChangeFromJson(change), client_.encoding);
  }
}

void LanguageServer::didSave(const json&) {
  environments_.reload(documents_);
}

void LanguageServer::didChangeWatchedFiles(const json&) {
  environments_.reload(documents_);
}

void LanguageServer::didChangeConfiguration(const json& params) {
  if (std::optional<bool> all = allOperandHintsSettingFromJson(params)) {
    client_.allOperandHints = *all;
  }
  std::optional<std::string> option = specificationSettingFromJson(params);
  if (!option) return;
  environments_.setSpecificationOption(std::move(*option));
  environments_.reload(documents_);
}

void LanguageServer::didClose(const json& params) {
  std::string uri = uriOf(params);
  if (!documents_.close(uri)) return;
  send(notificationMessage("textDocument/publishDiagnostics", clearedDiagnosticsJson(uri)));
}

void LanguageServer::handlePause() {
  checks_.checkChanged(documents_);
}

bool LanguageServer::publish(OpenDocument& document) {
  std::vector<std::string>& made = document.diagnosticTexts;
  const std::vector<Finding>& findings = document.analysis.findings;
  made.resize(findings.size());
  const bool fewFindings =
      std::any_of(made.begin(), made.end(), [](const std::string& text) { return !text.empty(); });
  DiagnosticMaker maker(document, client_.encoding, documents_, fewFindings);
  std::vector<std::string> leading;
  for (const Diagnostic& diagnostic : maker.documentDiagnostics()) {
    leading.push_back(diagnosticText(diagnostic));
  }
  for (std::size_t at = 0; at < findings.size(); ++at) {
    if (made[at].empty()) made[at] = diagnosticText(maker.findingDiagnostic(findings[at]));
  }
  return sendText(diagnosticsNotificationText(document.uri, document.version, leading, made));
}

OpenDocument* LanguageServer::currentDocument(const json& params) {
  OpenDocument* document = documents_.find(uriOf(params));
  if (document) checks_.prepare(*document);
  return document;
}

json LanguageServer::atPosition(const json& params, Readiness readiness,
                                const PositionFeature& feature) {
  const Position position = positionFromJson(params.at("position"));
  OpenDocument* document = documents_.find(uriOf(params));
  if (!document) return nullptr;
  const bool lastIndex = readiness == Readiness::LastIndex && document->changed &&
                         document->checkedEnvironment && checks_.indexLast(*document);
  if (!lastIndex) {
    checks_.prepare(*document);
    return feature(*document, document->text.offsetAt(position, client_.encoding));
  }
  // The last index describes the text of the last check: the feature reads that text while it
  // runs (the swaps move no bytes).
  struct CheckedText {
    OpenDocument& document;
    explicit CheckedText(OpenDocument& open) : document(open) {
      std::swap(document.text, document.checkedText);
    }
    ~CheckedText() { std::swap(document.text, document.checkedText); }
  } checked(*document);
  return feature(*document, document->text.offsetAt(position, client_.encoding));
}

json LanguageServer::hover(const json& params) {
  return atPosition(
      params, Readiness::LastIndex, [&](const OpenDocument& document, std::size_t offset) {
        return toJson(hoverAt(document, offset, client_.encoding, client_.markdownHover));
      });
}

json LanguageServer::definition(const json& params) {
  return atPosition(params, Readiness::LastIndex,
                    [&](const OpenDocument& document, std::size_t offset) {
                      return toJson(definitionAt(document, offset, client_.encoding));
                    });
}

json LanguageServer::references(const json& params) {
  const bool includeDeclaration = includeDeclarationFromJson(params);
  return atPosition(
      params, Readiness::Checked, [&](const OpenDocument& document, std::size_t offset) {
        return toJson(referencesAt(document, offset, client_.encoding, includeDeclaration));
      });
}

json LanguageServer::completion(const json& params) {
  return atPosition(params, Readiness::LastIndex,
                    [&](const OpenDocument& document, std::size_t offset) {
                      return toJson(completionAt(document, offset));
                    });
}

json LanguageServer::codeAction(const json& params) {
  const json& range = params.at("range");
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  const std::size_t begin =
      document->text.offsetAt(positionFromJson(range.at("start")), client_.encoding);
  const std::size_t end =
      document->text.offsetAt(positionFromJson(range.at("end")), client_.encoding);
  return toJson(codeActionsAt(*document, begin, end, client_.encoding), document->uri);
}

json LanguageServer::documentSymbol(const json& params) {
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  if (client_.hierarchicalSymbols) return toJson(documentSymbolTree(*document, client_.encoding));
  return toJson(documentSymbolList(*document, client_.encoding));
}

json LanguageServer::workspaceSymbol(const json& params) {
  std::vector<const OpenDocument*> open;
  for (auto& [uri, document] : documents_) {
    checks_.prepare(document);
    open.push_back(&document);
  }
  return toJson(workspaceSymbols(open, queryFromJson(params), client_.encoding));
}

json LanguageServer::prepareRename(const json& params) {
  return atPosition(params, Readiness::Checked,
                    [&](const OpenDocument& document, std::size_t offset) {
                      return toJson(prepareRenameAt(document, offset, client_.encoding));
                    });
}

json LanguageServer::rename(const json& params) {
  const std::string newName = newNameFromJson(params);
  return atPosition(
      params, Readiness::Checked, [&](const OpenDocument& document, std::size_t offset) {
        std::optional<RenameEdits> renamed = renameAt(document, offset, newName, client_.encoding);
        if (!renamed)
          throw RequestFailure(RpcError::RequestFailed, "there is no element name here");
        if (!renamed->refusal.empty())
          throw RequestFailure(RpcError::RequestFailed, renamed->refusal);
        return workspaceEditJson(document.uri, renamed->edits);
      });
}

json LanguageServer::foldingRange(const json& params) {
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return toJson(foldingRangesOf(*document));
}

json LanguageServer::formatting(const json& params) {
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return toJson(formattingEdits(*document, client_.encoding));
}

json LanguageServer::rangeFormatting(const json& params) {
  Range range = rangeFromJson(params.at("range"));
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return toJson(
      rangeFormattingEdits(*document, document->text.offsetAt(range.start, client_.encoding),
                           document->text.offsetAt(range.end, client_.encoding), client_.encoding));
}

json LanguageServer::semanticTokens(const json& params) {
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return semanticTokensJson(semanticTokensOf(*document, client_.encoding));
}

json LanguageServer::inlayHint(const json& params) {
  Range range = rangeFromJson(params.at("range"));
  OpenDocument* document = currentDocument(params);
  if (!document) return nullptr;
  return toJson(inlayHintsOf(*document, document->text.offsetAt(range.start, client_.encoding),
                             document->text.offsetAt(range.end, client_.encoding),
                             client_.allOperandHints, client_.encoding));
}

}  // namespace vornix
