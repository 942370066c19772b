#pragma once

#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "lsp/environment_cache.h"
#include "lsp/open_document.h"
#include "lsp/position_encoding.h"

namespace vornix {

class DocumentChecker;
class FileSystem;
class MessageWriter;

// The protocol state of one session: the lifecycle, the open documents and their checks, and
// the answers to the editor's requests. It is fed one message at a time and writes its
// answers and notifications through the writer; it never reads input itself.
class LanguageServer {
 public:
  LanguageServer(DocumentChecker& checker, FileSystem& fs, MessageWriter& writer,
                 std::ostream& log);

  // One message body as it arrived.
  void handleMessage(std::string_view body);
  // A frame the reader could not use.
  void handleBadFrame(const std::string& problem);
  // The input has ended (`problem` says what was cut short, if anything): the session is over.
  void handleEndOfInput(const std::string& problem);
  // Checks every document changed since its last check and publishes its diagnostics. The
  // loop calls it whenever no more input is waiting, so a burst of changes costs one check.
  void checkChangedDocuments();

  bool finished() const { return state_ == State::Exited; }
  // 0 when the session ended with shutdown and exit, 1 otherwise.
  int exitStatus() const { return exitStatus_; }

 private:
  enum class State { Uninitialized, Running, ShutDown, Exited };
  using Handler = nlohmann::json (LanguageServer::*)(const nlohmann::json& params);
  using NotificationHandler = void (LanguageServer::*)(const nlohmann::json& params);

  void handleRequest(const nlohmann::json& id, const std::string& method,
                     const nlohmann::json& params);
  void handleNotification(const std::string& method, const nlohmann::json& params);
  void send(const nlohmann::json& message);
  void sendText(const std::string& message);
  void finish(int status);

  nlohmann::json initialize(const nlohmann::json& params);
  nlohmann::json shutdown(const nlohmann::json& params);
  nlohmann::json hover(const nlohmann::json& params);
  nlohmann::json definition(const nlohmann::json& params);
  nlohmann::json references(const nlohmann::json& params);
  nlohmann::json completion(const nlohmann::json& params);
  nlohmann::json documentSymbol(const nlohmann::json& params);

  void initialized(const nlohmann::json& params);
  void cancelRequest(const nlohmann::json& params);
  void didOpen(const nlohmann::json& params);
  void didChange(const nlohmann::json& params);
  void didSave(const nlohmann::json& params);
  void didClose(const nlohmann::json& params);
  void didChangeWatchedFiles(const nlohmann::json& params);
  void didChangeConfiguration(const nlohmann::json& params);

  // The open document a request names, checked if it changed; null when it is not open.
  OpenDocument* currentDocument(const nlohmann::json& params);
  std::shared_ptr<const CheckEnvironment> environmentFor(const OpenDocument& document);
  void reloadEnvironments();
  void check(OpenDocument& document);
  void publish(const OpenDocument& document);
  nlohmann::json foreignLocation(const std::string& file, SourceRange range) const;

  DocumentChecker& checker_;
  MessageWriter& writer_;
  std::ostream& log_;
  State state_ = State::Uninitialized;
  int exitStatus_ = 1;

  PositionEncoding encoding_ = PositionEncoding::Utf16;
  bool markdownHover_ = false;
  bool hierarchicalSymbols_ = false;
  bool watchFiles_ = false;
  std::string specificationOption_;

  std::map<std::string, OpenDocument> documents_;  // by URI
  EnvironmentCache environments_;
  std::shared_ptr<const CheckEnvironment> noFileEnvironment_;
  // Ids of requests cancelled before they arrived, oldest first.
  std::deque<std::string> cancelled_;
};

}  // namespace vornix
