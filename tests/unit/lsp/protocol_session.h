/*
 * Plays a scripted conversation against the language server within the test process. The builder
 * calls frame JSON messages and queue them as chunks; run() feeds these to the server loop and
 * parses the output into messages, which the accessors then search. The order is therefore script,
 * run, query. TemporaryTree supplies real files whose paths and URIs a script can name.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "lsp/server_loop.h"
#include "lsp/transport/message_reader.h"
#include "lsp/workspace/uri.h"
#include "support/fake_document_checker.h"
#include "support/scripted_stream.h"

namespace vornix::testing {

using nlohmann::json;

// The length counts bytes, which size() gives because dump() returns UTF-8. dump() throws on a
// string that is not valid UTF-8, so such input has to go through raw().
inline std::string framed(const json& message) {
  std::string body = message.dump();
  return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Lines and characters count from 0 and the end is exclusive: (4, 0, 4, 2) covers the first two
// characters of the fifth line.
inline json rangeJson(int line, int character, int endLine, int endCharacter) {
  return {{"start", {{"line", line}, {"character", character}}},
          {"end", {{"line", endLine}, {"character", endCharacter}}}};
}

inline json textPosition(const std::string& uri, int line, int character) {
  return {{"textDocument", {{"uri", uri}}},
          {"position", {{"line", line}, {"character", character}}}};
}

// A scripted conversation with the server: the messages to send, one chunk each unless sent
// together, then one run of the loop over them with the stand-in checker (or another one).
class ProtocolSession {
 public:
  // Both arguments are kept by reference or pointer and must outlive the session. A null checker
  // selects the session's own.
  explicit ProtocolSession(FileSystem& fs, DocumentChecker* otherChecker = nullptr)
      : fs_(fs), otherChecker_(otherChecker) {}

  // Avoid the ids 0 and 999, which initialize() and shutdownAndExit() use: response() returns the
  // first match.
  ProtocolSession& request(int id, const std::string& method, json params = json::object()) {
    return raw(framed({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}}));
  }
  ProtocolSession& notify(const std::string& method, json params = json::object()) {
    return raw(framed(notification(method, std::move(params))));
  }
  // The other builder calls end here. The bytes go out unframed as one chunk, so a test can also
  // send broken or partial messages.
  ProtocolSession& raw(std::string bytes) {
    chunks_.push_back(std::move(bytes));
    return *this;
  }
  // The number of the next chunk scripted.
  std::size_t chunkCount() const { return chunks_.size(); }
  // Several notifications in one chunk: the server sees them without a pause between.
  ProtocolSession& together(const std::vector<json>& notifications) {
    std::string bytes;
    for (const json& message : notifications) bytes += framed(message);
    return raw(std::move(bytes));
  }
  ProtocolSession& initialize(json capabilities = json::object(), json options = nullptr) {
    json params = {{"processId", nullptr}, {"capabilities", capabilities}};
    // Without options the key is left out altogether instead of being sent as null.
    if (!options.is_null()) params["initializationOptions"] = options;
    request(0, "initialize", params);
    return notify("initialized");
  }
  ProtocolSession& open(const std::string& uri, const std::string& text, int version = 1) {
    return notify(
        "textDocument/didOpen",
        {{"textDocument",
          {{"uri", uri}, {"languageId", "vornix"}, {"version", version}, {"text", text}}}});
  }
  // The protocol wants shutdown before exit; a server told to exit without it ends with status 1
  // instead of 0.
  ProtocolSession& shutdownAndExit() {
    request(999, "shutdown");
    return notify("exit");
  }

  static json notification(const std::string& method, json params) {
    return {{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
  }
  // A null range leaves the key out, which in the protocol means that the text replaces the whole
  // document.
  static json edit(const std::string& uri, int version, json range, const std::string& text) {
    json change = {{"text", text}};
    if (!range.is_null()) change["range"] = range;
    // json::array is spelled out because a braced list with a single json value may be taken as a
    // copy of that value.
    return notification("textDocument/didChange",
                        {{"textDocument", {{"uri", uri}, {"version", version}}},
                         {"contentChanges", json::array({change})}});
  }
  ProtocolSession& change(const std::string& uri, int version, json range,
                          const std::string& text) {
    return raw(framed(edit(uri, version, std::move(range), text)));
  }

  // Runs the server over everything scripted; returns its exit status.
  int run(bool keepOutput = true) {
    ScriptedSource source(chunks_);
    // Copied at this point, so the hook has to be set before run().
    source.beforeChunk = beforeChunk;
    StringSink sink(keepOutput);
    std::ostringstream log;
    int status =
        serveLanguageProtocol(source, sink, otherChecker_ ? *otherChecker_ : checker, fs_, log);
    log_ = log.str();
    bytesWritten_ = sink.written;
    ScriptedSource output({sink.bytes});
    MessageReader reader(output);
    // Stops at the first frame that is not a message, so output behind a malformed frame would not
    // be collected.
    for (MessageReader::Frame frame = reader.next(); frame.status == MessageReader::Status::Message;
         frame = reader.next()) {
      // Appends, and the script is kept as well: a second run() would replay everything and add to
      // the earlier messages.
      messages_.push_back(json::parse(frame.body));
    }
    return status;
  }

  const std::vector<json>& messages() const { return messages_; }
  const std::string& log() const { return log_; }
  std::size_t bytesWritten() const { return bytesWritten_; }

  // The answer to request `id`; null (and a failed expectation) when there is none.
  json response(int id) const {
    for (const json& message : messages_) {
      // Requests sent by the server carry ids of their own, which may equal one of ours; only they
      // have a method.
      if (message.contains("id") && message["id"] == id && !message.contains("method"))
        return message;
    }
    ADD_FAILURE() << "no response to request " << id;
    return nullptr;
  }
  std::vector<json> answers() const {
    std::vector<json> found;
    for (const json& message : messages_) {
      if (!message.contains("method")) found.push_back(message);
    }
    return found;
  }
  // The parameters of every publishDiagnostics for `uri`, in order.
  std::vector<json> published(const std::string& uri) const {
    std::vector<json> found;
    for (const json& message : messages_) {
      // The method is tested first: responses have no params, and operator[] on a const json needs
      // the key to exist.
      if (message.value("method", "") == "textDocument/publishDiagnostics" &&
          message["params"]["uri"] == uri) {
        found.push_back(message["params"]);
      }
    }
    return found;
  }

  // Public so that a test can prepare it before run() and inspect it afterwards; unused when
  // another checker was given.
  FakeDocumentChecker checker;
  std::function<void(std::size_t)> beforeChunk;

 private:
  FileSystem& fs_;
  DocumentChecker* otherChecker_;
  std::vector<std::string> chunks_;
  std::vector<json> messages_;
  std::string log_;
  std::size_t bytesWritten_ = 0;
};

// A folder of real files for one test, removed afterwards.
class TemporaryTree {
 public:
  TemporaryTree() {
    // mkdtemp writes the chosen name over the X characters, so it needs this string's own writable
    // buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "vornix-lsp-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
    // Resolves symbolic links, so that paths and URIs built from the root name the real location.
    root_ = std::filesystem::canonical(pattern).string();
  }
  ~TemporaryTree() { std::filesystem::remove_all(root_); }
  // A copy would remove the folder while the other object still uses it.
  TemporaryTree(const TemporaryTree&) = delete;
  TemporaryTree& operator=(const TemporaryTree&) = delete;

  std::string path(const std::string& relative) const { return root_ + "/" + relative; }
  std::string uri(const std::string& relative) const { return uriFromPath(path(relative)); }
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = path(relative);
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps CR and LF as given. The unnamed stream closes at the end of the statement,
    // so the text is written out before the call returns.
    std::ofstream(file, std::ios::binary) << text;
  }

 private:
  std::string root_;
};

}  // namespace vornix::testing
