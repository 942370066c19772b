// The protocol's lifecycle and its error answers, driven through the whole loop.

#include <gtest/gtest.h>

#include "common/version.h"
#include "protocol_session.h"
#include "support/fake_file_system.h"

namespace vornix::testing {
namespace {

// Zero stands for an answer without an error, so a test that expects a code fails on the
// comparison. The contains check must come first, because reading a missing key of a const json
// object is not allowed.
int errorCode(const json& answer) {
  return answer.contains("error") ? answer["error"]["code"].get<int>() : 0;
}

class LifecycleTest : public ::testing::Test {
 protected:
  // The session is built on fs_, and members are constructed in the order they are declared, so
  // fs_ has to stay first.
  FakeFileSystem fs_;
  ProtocolSession session_{fs_};
};

TEST_F(LifecycleTest, AnswersInitializeWithTheCapabilitiesAndTheNegotiatedEncoding) {
  // The client lists utf-16 first, yet utf-8 is expected: the server takes utf-8 wherever it
  // appears in the offer.
  session_.initialize({{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}})
      .shutdownAndExit();
  EXPECT_EQ(session_.run(), 0);
  json capabilities = session_.response(0)["result"]["capabilities"];
  EXPECT_EQ(capabilities["positionEncoding"], "utf-8");
  // In the protocol 2 means incremental sync: the client sends the changed ranges, not the whole
  // text.
  EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);
  EXPECT_EQ(capabilities["textDocumentSync"]["openClose"], true);
  for (const char* provider :
       {"hoverProvider", "definitionProvider", "referencesProvider", "documentSymbolProvider",
        "completionProvider", "workspaceSymbolProvider", "foldingRangeProvider",
        "documentFormattingProvider", "documentRangeFormattingProvider"}) {
    EXPECT_TRUE(capabilities.contains(provider)) << provider;
  }
  EXPECT_EQ(capabilities["renameProvider"]["prepareProvider"], true);
  const json server = session_.response(0)["result"]["serverInfo"];
  EXPECT_EQ(server["name"], "vornix-ls");
  EXPECT_EQ(server["version"], std::string(kVersion));
  // The shutdown sent by shutdownAndExit uses id 999. A successful shutdown answers with a null
  // result.
  EXPECT_EQ(session_.response(999)["result"], nullptr);
}

TEST_F(LifecycleTest, UsesUtf16UnlessTheClientOffersUtf8) {
  // An offered encoding that the server does not use, here utf-32, is passed over even in first
  // place.
  session_.initialize({{"general", {{"positionEncodings", {"utf-32", "utf-16"}}}}});
  session_.run();
  EXPECT_EQ(session_.response(0)["result"]["capabilities"]["positionEncoding"], "utf-16");
}

TEST_F(LifecycleTest, RefusesRequestsBeforeInitializeAndDropsNotifications) {
  // These messages go in ahead of initialize. The two requests must be answered with -32002, the
  // code for a server that is not initialized, and that includes shutdown.
  session_.request(1, "textDocument/hover", textPosition("file:///p.txt", 0, 0))
      .open("file:///p.txt", "Micro Instructions:\n")
      .request(2, "shutdown")
      .initialize();
  session_.run();
  EXPECT_EQ(errorCode(session_.response(1)), -32002);
  EXPECT_EQ(errorCode(session_.response(2)), -32002);
  EXPECT_TRUE(session_.published("file:///p.txt").empty());  // the early didOpen was dropped
  // A notification has no answer, so its being dropped shows only in what did not happen: nothing
  // was published and the checker never ran.
  EXPECT_EQ(session_.checker.checks, 0);
}

TEST_F(LifecycleTest, ExitStatusFollowsShutdown) {
  // A row holds a script rather than a finished session, so each case can run on a new file system
  // and session with no state left from the one before.
  struct Case {
    std::function<void(ProtocolSession&)> script;
    int status;
    const char* what;
  };
  // What decides the status is whether shutdown was handled: with it the server returns 0, even if
  // the input then ends without exit. Otherwise it returns 1.
  const Case cases[] = {
      {[](ProtocolSession& s) { s.initialize().shutdownAndExit(); }, 0, "shutdown, exit"},
      {[](ProtocolSession& s) { s.initialize().notify("exit"); }, 1, "exit without shutdown"},
      {[](ProtocolSession& s) { s.notify("exit"); }, 1, "exit before initialize"},
      {[](ProtocolSession& s) { s.initialize(); }, 1, "the input ends"},
      {[](ProtocolSession& s) { s.initialize().request(5, "shutdown"); }, 0,
       "the input ends after shutdown"},
      {[](ProtocolSession& s) { s.initialize().shutdownAndExit().request(7, "shutdown"); }, 0,
       "nothing is read after exit"},
  };
  for (const Case& c : cases) {
    FakeFileSystem fs;
    ProtocolSession session(fs);
    c.script(session);
    EXPECT_EQ(session.run(), c.status) << c.what;
    // Id 7 is used just by the row that sends a request after exit. Finding an answer to it would
    // mean that the server kept reading.
    for (const json& answer : session.answers()) EXPECT_NE(answer["id"], 7) << c.what;
  }
}

TEST_F(LifecycleTest, AfterShutdownOnlyExitCounts) {
  session_.initialize()
      .request(1, "shutdown")
      .request(2, "textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///p.txt"}}}})
      .open("file:///p.txt", "Micro Instructions:\n")
      .notify("exit");
  EXPECT_EQ(session_.run(), 0);
  // A request after shutdown is still answered, with the invalid request code -32600, while the
  // didOpen that follows is ignored and publishes nothing.
  EXPECT_EQ(errorCode(session_.response(2)), -32600);
  EXPECT_TRUE(session_.published("file:///p.txt").empty());
}

TEST_F(LifecycleTest, AnswersBadMessagesWithTheirErrorCodes) {
  // The second message has a correct length, since its body is 9 bytes, but the JSON breaks off.
  // The error is thus in the parsing and not in the frame, and the following messages can still be
  // read.
  session_.initialize()
      .raw(framed(json::parse(
          R"({"jsonrpc":"2.0","id":1,"method":"textDocument/signatureHelp","params":{}})")))
      .raw("Content-Length: 9\r\n\r\n{\"id\": 2,")
      .raw(framed(json::array({1, 2})))
      .raw(framed({{"jsonrpc", "1.0"}, {"id", 3}, {"method", "shutdown"}}))
      .raw(framed({{"jsonrpc", "2.0"}, {"id", {{"nested", 1}}}, {"method", "shutdown"}}))
      .request(4, "initialize")
      .request(5, "textDocument/hover", {{"textDocument", {{"uri", "file:///p.txt"}}}})
      .request(6, "textDocument/hover", {{"textDocument", 17}, {"position", 3}})
      .notify("textDocument/didOpen", {{"textDocument", "not an object"}})
      .notify("no/suchNotification")
      .notify("$/setTrace", {{"value", "off"}})
      .raw(framed({{"jsonrpc", "2.0"}, {"id", "vornix-watched-files"}, {"result", nullptr}}))
      .request(7, "shutdown");
  session_.run();
  std::vector<json> answers = session_.answers();
  // Ten answers are initialize, ids 1 and 3 to 7, and the three errors without a usable id. The
  // notifications and the client's own response add none, not even the malformed didOpen. The
  // indexes below rely on answers coming in the order of the messages.
  ASSERT_EQ(answers.size(), 10u) << json(answers).dump(1);
  EXPECT_EQ(errorCode(session_.response(1)), -32601);  // unknown method
  EXPECT_EQ(errorCode(answers[2]), -32700);            // not JSON: no id to answer
  EXPECT_EQ(answers[2]["id"], nullptr);
  EXPECT_EQ(errorCode(answers[3]), -32600);  // a batch is no request
  EXPECT_EQ(errorCode(session_.response(3)), -32600);
  EXPECT_EQ(errorCode(answers[5]), -32600);  // an id that is no id
  EXPECT_EQ(answers[5]["id"], nullptr);
  EXPECT_EQ(errorCode(session_.response(4)), -32600);  // initialize twice
  EXPECT_EQ(errorCode(session_.response(5)), -32602);  // no position
  // Params of the wrong type, a number in place of an object, get the same invalid params code as
  // a missing position.
  EXPECT_EQ(errorCode(session_.response(6)), -32602);
  EXPECT_EQ(session_.response(7)["result"], nullptr);  // still serving
}

TEST_F(LifecycleTest, ACancelledRequestIsAnsweredAsCancelledOnlyIfItComesLater) {
  // The cancellation of 8 arrives before the request and has to be remembered until it comes. The
  // one for 9 arrives after the answer and changes nothing, and the one whose id is an object is
  // ignored.
  session_.initialize()
      .notify("$/cancelRequest", {{"id", 8}})
      .request(8, "textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///p.txt"}}}})
      .request(9, "textDocument/documentSymbol", {{"textDocument", {{"uri", "file:///p.txt"}}}})
      .notify("$/cancelRequest", {{"id", 9}})
      .notify("$/cancelRequest", {{"id", {{"bad", true}}}});
  session_.run();
  EXPECT_EQ(errorCode(session_.response(8)), -32800);
  EXPECT_EQ(session_.response(9)["result"], nullptr);  // answered before its cancellation
  // Three answers are initialize, 8 and 9: a cancellation is a notification and gets no answer of
  // its own.
  EXPECT_EQ(session_.answers().size(), 3u);
}

TEST_F(LifecycleTest, SurvivesBrokenFramesAndAnswersWhatFollows) {
  session_.initialize()
      .raw("Content-Length: abc\r\n\r\n")
      .raw("garbage without any header")
      .request(1, "shutdown")
      .raw("Content-Length: 100\r\n\r\n{\"jsonrpc\":\"2.0\"");  // more announced than sent
  // The last frame announces 100 bytes and holds 16, so the input ends inside it. That is written
  // to the log and not answered, and the status stays 0 because shutdown was already handled.
  EXPECT_EQ(session_.run(), 0);
  EXPECT_EQ(session_.response(1)["result"], nullptr);
  EXPECT_NE(session_.log().find("input ended"), std::string::npos) << session_.log();
  int parseErrors = 0;
  // The comparison adds 1 for each parse error, so other answers leave the sum unchanged.
  for (const json& answer : session_.answers()) parseErrors += errorCode(answer) == -32700;
  EXPECT_EQ(parseErrors, 1);  // the unusable header; the garbage ran into the next header
}

TEST_F(LifecycleTest, RegistersFileWatchersWhenTheClientCanTakeThem) {
  session_.initialize(
      {{"workspace", {{"didChangeWatchedFiles", {{"dynamicRegistration", true}}}}}});
  session_.run();
  // The server sends a request of its own after the answer to initialize. It is found through
  // messages(), at index 1.
  ASSERT_EQ(session_.messages().size(), 2u);
  const json& registration = session_.messages()[1];
  EXPECT_EQ(registration["method"], "client/registerCapability");
  EXPECT_EQ(registration["params"]["registrations"][0]["method"],
            "workspace/didChangeWatchedFiles");
}

}  // namespace
}  // namespace vornix::testing
