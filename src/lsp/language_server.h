#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lsp/protocol_json.h"
#include "lsp/transport/message_loop.h"
#include "lsp/workspace/check_scheduler.h"
#include "lsp/workspace/document_store.h"
#include "lsp/workspace/environment_cache.h"

namespace vornix {

class DocumentChecker;
class FileSystem;
class MessageWriter;

// The protocol's lifecycle and the dispatch of each message to the workspace and the
// features. It is fed one message at a time by the loop and writes its answers and
// notifications through the writer; it never reads input itself.
class LanguageServer : public MessageHandler {
 public:
  LanguageServer(DocumentChecker& checker, FileSystem& fs, MessageWriter& writer,
                 std::ostream& log);

  void handleMessage(std::string_view body) override;
  void handleBadFrame(const std::string& problem) override;
  // The session is over.
  void handleEndOfInput(const std::string& problem) override;
  // Checks every document changed since its last check and publishes its diagnostics.
  void handlePause() override;

  bool finished() const override { return state_ == State::Exited; }
  // 0 when the session ended with shutdown and exit, 1 otherwise.
  int exitStatus() const { return exitStatus_; }

 private:
  enum class State { Uninitialized, Running, ShutDown, Exited };
  using Handler = nlohmann::json (LanguageServer::*)(const nlohmann::json& params);
  using NotificationHandler = void (LanguageServer::*)(const nlohmann::json& params);

  void handleRequest(const nlohmann::json& id, const std::string& method,
                     const nlohmann::json& params);
  void handleNotification(const std::string& method, const nlohmann::json& params);
  bool send(const nlohmann::json& message);
  bool sendText(const std::string& message);
  void finish(int status);

  nlohmann::json initialize(const nlohmann::json& params);
  nlohmann::json shutdown(const nlohmann::json& params);
  nlohmann::json hover(const nlohmann::json& params);
  nlohmann::json definition(const nlohmann::json& params);
  nlohmann::json references(const nlohmann::json& params);
  nlohmann::json completion(const nlohmann::json& params);
  nlohmann::json documentSymbol(const nlohmann::json& params);
  nlohmann::json workspaceSymbol(const nlohmann::json& params);
  nlohmann::json prepareRename(const nlohmann::json& params);
  nlohmann::json rename(const nlohmann::json& params);
  nlohmann::json foldingRange(const nlohmann::json& params);
  nlohmann::json formatting(const nlohmann::json& params);
  nlohmann::json rangeFormatting(const nlohmann::json& params);
  nlohmann::json semanticTokens(const nlohmann::json& params);
  nlohmann::json inlayHint(const nlohmann::json& params);
  nlohmann::json codeAction(const nlohmann::json& params);

  void initialized(const nlohmann::json& params);
  void cancelRequest(const nlohmann::json& params);
  void didOpen(const nlohmann::json& params);
  void didChange(const nlohmann::json& params);
  void didSave(const nlohmann::json& params);
  void didClose(const nlohmann::json& params);
  void didChangeWatchedFiles(const nlohmann::json& params);
  void didChangeConfiguration(const nlohmann::json& params);

  // The open document a request names, checked if it changed and indexed; null when it is not
  // open.
  OpenDocument* currentDocument(const nlohmann::json& params);
  // How current a request's document must be: checked if it changed, or as of its last check
  // (whose index answers at once while a check of the latest changes waits for the editor's
  // pause) when there was one.
  enum class Readiness { Checked, LastIndex };
  using PositionFeature =
      std::function<nlohmann::json(const OpenDocument& document, std::size_t offset)>;
  // The answer of a feature at the request's position (its byte offset in the document's text
  // as of `readiness`); null when the document is not open.
  nlohmann::json atPosition(const nlohmann::json& params, Readiness readiness,
                            const PositionFeature& feature);
  bool publish(OpenDocument& document);

  MessageWriter& writer_;
  std::ostream& log_;
  State state_ = State::Uninitialized;
  int exitStatus_ = 1;
  ClientCapabilities client_;

  DocumentStore documents_;
  EnvironmentCache environments_;
  CheckScheduler checks_;
  // Ids of requests cancelled before they arrived, oldest first.
  std::deque<std::string> cancelled_;
};

}  // namespace vornix
