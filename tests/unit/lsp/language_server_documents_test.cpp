// Open documents, their changes and their diagnostics, driven through the whole loop.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define VORNIX_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test of the feature is nested, not joined with &&, because a preprocessor without
// __has_feature could not parse the call even behind a false defined().
#define VORNIX_ASAN 1
#endif
#endif

#ifdef VORNIX_ASAN
// Part of the AddressSanitizer runtime of both gcc and clang.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include <sys/stat.h>

#include "server_fixture.h"

namespace vornix::testing {
namespace {

// Bytes the program holds allocated right now, for comparing two moments of one run.
// AddressSanitizer replaces malloc, so its own counter is read there; the absolute values of the
// two builds are not comparable.
std::size_t heapInUse() {
#ifdef VORNIX_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

using DocumentsTest = ServerFixture;

// Ranges count lines and characters from 0, and severities are the protocol's numbers: 1 is an
// error, 2 a warning. The publication must carry the version given to open, here 4, so that a
// client can match findings to the text it holds.
TEST_F(DocumentsTest, PublishesEachFindingWithItsRuleSeverityAndRange) {
  session_.initialize().open(uri_, kProgram, 4).shutdownAndExit();
  ASSERT_EQ(session_.run(), 0);
  auto published = session_.published(uri_);
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0]["version"], 4);
  const json& diagnostics = published[0]["diagnostics"];
  ASSERT_EQ(codes(published[0]), (std::vector<std::string>{"race", "unrecognized-name",
                                                           "unrecognized-name", "width-constant"}));
  EXPECT_EQ(diagnostics[0]["range"], rangeJson(2, 5, 2, 7));
  EXPECT_EQ(diagnostics[0]["severity"], 1);
  EXPECT_EQ(diagnostics[0]["data"]["element"], "Y2");
  // A race names both operations involved: the second place, columns 8 to 10, lies on the same
  // line as the finding's own range at 5 to 7.
  const json& related = diagnostics[0]["relatedInformation"];
  ASSERT_EQ(related.size(), 2u);
  EXPECT_EQ(related[1]["location"], json({{"uri", uri_}, {"range", rangeJson(2, 8, 2, 10)}}));
  EXPECT_EQ(diagnostics[1]["range"], rangeJson(7, 4, 7, 9));
  EXPECT_EQ(diagnostics[1]["message"], "unrecognized name 'carry'");
  EXPECT_EQ(diagnostics[1]["source"], "vornix");
  EXPECT_EQ(diagnostics[2]["range"], rangeJson(8, 9, 8, 14));  // é is one UTF-16 unit
  EXPECT_EQ(diagnostics[3]["severity"], 2);
}

// A race's places in another file are located in that file's open document, else in the file
// as it is on disk: a FIFO there is not waited for, its places fall on its start.
TEST_F(DocumentsTest, LocatesRelatedPlacesInOtherFilesWithoutWaitingForAFifo) {
  // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
  // here does, so a plain read of this path would hang the run instead of failing it.
  const std::string fifo = tree_.path("proj/prog/fifo.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string other = tree_.path("proj/prog/other.txt");
  struct Case {
    std::string file;
    bool open;
    json firstPlace;
  };
  const Case cases[] = {{fifo, false, rangeJson(0, 0, 0, 0)}, {other, true, rangeJson(2, 5, 2, 7)}};
  for (const Case& place : cases) {
    // Each case has its own file system, session and checker, so neither the open documents nor
    // the related file of one case reaches the next.
    RealFileSystem fs;
    ProtocolSession session(fs);
    session.checker.relatedFile = place.file;
    session.initialize();
    // Opened ahead of the document under test, so that its text is already held when the places of
    // the race are located.
    if (place.open) session.open(uriFromPath(other), kProgram);
    session.open(uri_, kProgram).shutdownAndExit();
    ASSERT_EQ(session.run(), 0) << place.file;
    auto published = session.published(uri_);
    ASSERT_EQ(published.size(), 1u) << place.file;
    const json& related = published[0]["diagnostics"][0]["relatedInformation"];
    ASSERT_EQ(related.size(), 2u) << place.file;
    EXPECT_EQ(related[0]["location"],
              json({{"uri", uriFromPath(place.file)}, {"range", place.firstPlace}}));
  }
}

TEST_F(DocumentsTest, CountsColumnsInBytesWhenUtf8WasNegotiated) {
  session_.initialize({{"general", {{"positionEncodings", {"utf-8"}}}}}).open(uri_, kProgram);
  session_.run();
  EXPECT_EQ(session_.published(uri_).at(0)["diagnostics"][2]["range"], rangeJson(8, 10, 8, 15));
}

// Each change comes as its own message, so each gets its own check and publication: three with the
// one for open. The second edit's range is given in the text the first one left.
TEST_F(DocumentsTest, AnIncrementalEditThatFixesAFindingRemovesItsDiagnostic) {
  session_.initialize()
      .open(uri_, kProgram)
      .change(uri_, 2, rangeJson(7, 4, 7, 9), "acc")  // carry -> acc
      .change(uri_, 3, rangeJson(8, 4, 8, 5), "zf");  // é -> zf: Carry moves one unit left
  session_.run();
  auto published = session_.published(uri_);
  ASSERT_EQ(published.size(), 3u);
  EXPECT_EQ(codes(published[1]),
            (std::vector<std::string>{"race", "unrecognized-name", "width-constant"}));
  EXPECT_EQ(published[1]["version"], 2);
  EXPECT_EQ(published[2]["diagnostics"][1]["range"], rangeJson(8, 10, 8, 15));
}

// The three edits arrive together, so only the text after the last is checked: versions 2 and 3
// are never published, and the count of checks is 2, one for open and one for the burst. The last
// edit has no range and replaces the whole text, which is why no finding is left.
TEST_F(DocumentsTest, ABurstOfChangesIsCheckedOnceAtItsEnd) {
  session_.initialize()
      .open(uri_, kProgram)
      .together({
          ProtocolSession::edit(uri_, 2, rangeJson(7, 4, 7, 9), "acc"),
          ProtocolSession::edit(uri_, 3, rangeJson(8, 9, 8, 14), "acc"),
          ProtocolSession::edit(uri_, 4, nullptr, "Micro Instructions:\nY1 = y1\n"),
      });
  session_.run();
  auto published = session_.published(uri_);
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[1]["version"], 4);
  EXPECT_TRUE(published[1]["diagnostics"].empty());
  EXPECT_EQ(session_.checker.checks, 2);
}

// A definition asked with a change is answered at once from the last check's index (y3 still
// on line 7); the change is checked at the pause after it, once, and the next answer has y3 on
// line 8.
TEST_F(DocumentsTest, ADefinitionDoesNotWaitForTheCheckOfAChangeSentWithIt) {
  auto definition = [&](int id) {
    return json({{"jsonrpc", "2.0"},
                 {"id", id},
                 {"method", "textDocument/definition"},
                 {"params", textPosition(uri_, 2, 5)}});
  };
  session_.initialize()
      .open(uri_, kProgram)
      .together(
          {ProtocolSession::edit(uri_, 2, rangeJson(6, 0, 6, 0), "y9: acc := 1\n"), definition(1)})
      .together({definition(2)});
  session_.run();
  EXPECT_EQ(session_.response(1)["result"]["range"]["start"]["line"], 7);
  EXPECT_EQ(session_.response(2)["result"]["range"]["start"]["line"], 8);
  EXPECT_EQ(session_.checker.checks, 2);
  std::vector<int> order;  // 0 for a publication, else the answer's id
  for (const json& message : session_.messages()) {
    if (message.value("method", "") == "textDocument/publishDiagnostics") order.push_back(0);
    // The answer to initialize has id 0, which would be mistaken for a publication in this list,
    // so it is left out.
    if (message.contains("id") && message["id"] != 0) order.push_back(message["id"]);
  }
  EXPECT_EQ(order, (std::vector<int>{0, 1, 0, 2}));
}

// A client shows the last list it was sent until another replaces it, so closing must publish an
// empty one. The hover afterwards still gets an answer, with a null result, because a request may
// not go unanswered.
TEST_F(DocumentsTest, ClosingADocumentClearsItsDiagnostics) {
  session_.initialize()
      .open(uri_, kProgram)
      .notify("textDocument/didClose", {{"textDocument", {{"uri", uri_}}}})
      .request(1, "textDocument/hover", textPosition(uri_, 5, 5));
  session_.run();
  auto published = session_.published(uri_);
  ASSERT_EQ(published.size(), 2u);
  EXPECT_TRUE(published[1]["diagnostics"].empty());
  EXPECT_EQ(session_.response(1)["result"], nullptr);
}

// The valid open comes last to show that the session survives the stray messages: its publication
// is the only one, and the request made before it is answered with null.
TEST_F(DocumentsTest, MessagesAboutDocumentsThatAreNotOpenChangeNothing) {
  session_.initialize()
      .change(uri_, 2, rangeJson(0, 0, 0, 0), "x")
      .notify("textDocument/didClose", {{"textDocument", {{"uri", uri_}}}})
      .notify("textDocument/didSave", {{"textDocument", {{"uri", uri_}}}})
      .request(1, "textDocument/definition", textPosition(uri_, 0, 0))
      .open(uri_, kProgram);
  session_.run();
  EXPECT_EQ(session_.published(uri_).size(), 1u);
  EXPECT_EQ(session_.response(1)["result"], nullptr);
  EXPECT_NE(session_.log().find("not open"), std::string::npos);
}

// Two ways to have no usable specification: a folder with none in reach, and one where a second
// file beside cpu.spec makes the choice ambiguous. Both must give a single finding that points the
// user to the initialization option.
TEST_F(DocumentsTest, SaysOnLineOneWhenThereIsNoSpecificationOrSeveral) {
  const std::string lonely = tree_.uri("w1/w2/alone/prog.txt");
  tree_.write("proj/prog/alu.spec", kSpecification);
  session_.initialize().open(lonely, kProgram).open(uri_, kProgram);
  session_.run();
  for (const std::string& uri : {lonely, uri_}) {
    auto published = session_.published(uri);
    ASSERT_EQ(published.size(), 1u) << uri;
    const json& first = published[0]["diagnostics"][0];
    EXPECT_EQ(first["code"], "specification") << uri;
    // The finding covers the first line, whose 19 characters are the length of "Micro
    // Instructions:".
    EXPECT_EQ(first["range"], rangeJson(0, 0, 0, 19)) << uri;
    EXPECT_NE(first["message"].get<std::string>().find("initialization option"), std::string::npos);
    // Without declarations only the syntax is worth reporting.
    EXPECT_EQ(codes(published[0]), (std::vector<std::string>{"specification"})) << uri;
  }
  // The candidates are listed in alphabetical order, although alu.spec was written just now, so
  // the message does not depend on the order in which files were made.
  EXPECT_NE(session_.published(uri_)[0]["diagnostics"][0]["message"].get<std::string>().find(
                "alu.spec, cpu.spec"),
            std::string::npos);
}

// The option matches cpu.spec without its extension and in other letter case. Since alu.spec is
// malformed, choosing it would give a load problem and not the four findings of the program.
TEST_F(DocumentsTest, TheSpecificationOptionChoosesTheFile) {
  tree_.write("proj/prog/alu.spec", "<broken");
  session_.initialize(json::object(), {{"specification", "CPU"}}).open(uri_, kProgram);
  session_.run();
  EXPECT_EQ(codes(session_.published(uri_).at(0)).size(), 4u);
}

// The document is not edited between the two publications: the changed setting alone must cause
// the new check. Before it, two candidates leave only the specification finding.
TEST_F(DocumentsTest, TheSpecificationSettingChoosesTheFileLater) {
  tree_.write("proj/prog/alu.spec", "<broken");
  session_.initialize()
      .open(uri_, kProgram)
      .notify("workspace/didChangeConfiguration",
              {{"settings", {{"vornix", {{"specification", "cpu"}}}}}});
  session_.run();
  auto published = session_.published(uri_);
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(codes(published[0]), (std::vector<std::string>{"specification"}));
  EXPECT_EQ(codes(published[1]).size(), 4u);
}

TEST_F(DocumentsTest, ReReadsTheSpecificationOnSaveAndOnWatchedFileChanges) {
  tree_.write("proj/prog/cpu.spec", "<not xml");
  session_.initialize().open(uri_, kProgram);
  // Chunk 3 is the save, chunk 4 the watched-file change; each finds the file changed.
  session_.beforeChunk = [this](std::size_t chunk) {
    if (chunk == 3) tree_.write("proj/prog/cpu.spec", kSpecification);
    if (chunk == 4) {
      // Inserted ahead of the first signal, so the new variable lands among the existing
      // declarations.
      std::string declared = kSpecification;
      declared.insert(declared.find("<signal"), "<variable name=\"carry\" width=\"1\"/>");
      tree_.write("proj/prog/cpu.spec", declared);
    }
  };
  session_.notify("textDocument/didSave", {{"textDocument", {{"uri", uri_}}}})
      .notify("workspace/didChangeWatchedFiles",
              {{"changes", {{{"uri", tree_.uri("proj/prog/cpu.spec")}, {"type", 2}}}}});
  session_.run();
  auto published = session_.published(uri_);
  ASSERT_EQ(published.size(), 3u);
  // The first check meets a file that is not XML: the message must carry the loader's own error as
  // well as say that loading failed.
  const std::string loadProblem = published[0]["diagnostics"][0]["message"];
  EXPECT_NE(loadProblem.find("could not be loaded"), std::string::npos) << loadProblem;
  EXPECT_NE(loadProblem.find("Spec Error"), std::string::npos) << loadProblem;
  EXPECT_EQ(codes(published[1]).size(), 4u);
  // carry is declared now; Carry on line 8 is still written in capitals.
  EXPECT_EQ(codes(published[2]),
            (std::vector<std::string>{"race", "width-constant", "width-constant"}));
}

// An untitled: URI names no path, so there is no folder to look for a specification in. The stray
// line adds a syntax error, which is reported, while the race and the names of the same program
// are not.
TEST_F(DocumentsTest, ADocumentWithoutAFileGetsOnlyItsSyntaxChecked) {
  session_.initialize().open("untitled:Untitled-1", std::string(kProgram) + "stray line\n");
  session_.run();
  auto published = session_.published("untitled:Untitled-1");
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(codes(published[0]), (std::vector<std::string>{"specification", "syntax"}));
}

TEST_F(DocumentsTest, HandlesATenMegabyteDocument) {
  std::string program = "Micro Instructions:\nY1 = y1\n\nMicro Operations:\n";
  const std::string line = "y1: acc := acc + data_in + acc + data_in + acc + data_in\n";
  // A line is 57 bytes with its newline, so 10,485,760 / 57 gives 183,960 lines, just under ten
  // megabytes.
  const int lines = 10 * 1024 * 1024 / static_cast<int>(line.size());
  for (int i = 0; i < lines; ++i) program += line;
  program += "y2: carry := acc\n";
  // Four lines, numbered 0 to 3, precede the repeated ones, so those end at lines + 3 and the y2
  // line is lines + 4.
  const int last = lines + 4;
  // The edit replaces "carry", columns 4 to 9, on the very last line, so its position has to be
  // found across the whole text. The hover at column 5 falls inside the new "zf".
  session_.initialize()
      .open(uri_, program)
      .change(uri_, 2, rangeJson(last, 4, last, 9), "zf")
      .request(1, "textDocument/hover", textPosition(uri_, last, 5))
      .shutdownAndExit();
  ASSERT_EQ(session_.run(), 0);
  auto published = session_.published(uri_);
  ASSERT_EQ(published.size(), 2u);
  EXPECT_EQ(published[0]["diagnostics"][0]["range"], rangeJson(last, 4, last, 9));
  EXPECT_TRUE(published[1]["diagnostics"].empty());
  EXPECT_NE(
      session_.response(1)["result"]["contents"]["value"].get<std::string>().find("signal zf"),
      std::string::npos);
}

// Looks for memory kept per edit by comparing the heap after two edits with the heap after all
// 10,000. An even number of edits restores the opened text, so both measurements are taken with
// the same document and a difference is not due to its size.
TEST_F(DocumentsTest, TenThousandEditsLeaveTheMemoryAsItWas) {
  constexpr int kEdits = 10000;
  session_.initialize().open(uri_, kProgram);
  // Each edit types one character into a name or takes it out again; each is its own pause,
  // so each is checked and published.
  for (int edit = 0; edit < kEdits; ++edit) {
    if (edit % 2 == 0) {
      session_.change(uri_, edit + 2, rangeJson(7, 9, 7, 9), "x");
    } else {
      session_.change(uri_, edit + 2, rangeJson(7, 9, 7, 10), "");
    }
  }
  session_.shutdownAndExit();
  // Chunks count from 0 and the document is opened in chunk 2. The hook runs before a chunk, so
  // chunk 5 sees edits 3 and 4 done, and chunk 10,003, the first after the edits, sees them all
  // done.
  const std::size_t firstEditChunk = 3;
  std::size_t afterFirst = 0;
  std::size_t afterAll = 0;
  session_.beforeChunk = [&](std::size_t chunk) {
    if (chunk == firstEditChunk + 2) afterFirst = heapInUse();  // two edits in: same text
    if (chunk == firstEditChunk + kEdits) afterAll = heapInUse();
  };
  ASSERT_EQ(session_.run(false), 0);
  // One check for open and one for each edit; fewer would mean that edits were merged and the
  // memory comparison covered less work than intended.
  EXPECT_EQ(session_.checker.checks, kEdits + 1);
  ASSERT_GT(afterFirst, 0u);
  // A tenth of slack allows for allocator noise and small caches, while even a small leak repeated
  // 10,000 times would exceed it.
  EXPECT_LT(static_cast<double>(afterAll), static_cast<double>(afterFirst) * 1.10)
      << "heap after the first edits " << afterFirst << ", after all " << afterAll;
  // At least 100 bytes per edit, a million in all, shows that the publications were really
  // written.
  EXPECT_GT(session_.bytesWritten(), static_cast<std::size_t>(kEdits) * 100);
}

// The severities of one publication's diagnostics by code ("race 1").
std::vector<std::string> codesAndSeverities(const json& publication) {
  // Keeps the order of the publication and its repeats, so comparing two results also compares
  // order and count. Each diagnostic must have both keys, because operator[] on a const json
  // object does not add a missing one.
  std::vector<std::string> found;
  for (const json& diagnostic : publication["diagnostics"]) {
    found.push_back(diagnostic["code"].get<std::string>() + " " + diagnostic["severity"].dump());
  }
  return found;
}

TEST_F(DocumentsTest, TheProjectFileGivesTheSpecificationAndRuleLevelsAndIsReadAgainOnOpen) {
  // Relative to the project file's folder. This part alone is also the project's later content,
  // which drops the rules and so returns them to their default levels.
  const std::string folders = "specification = \"hw/spec/cpu.spec\"\ngeneral = \"hw/general\"\n";
  tree_.write("root/vornix.toml",
              folders + "[rules]\nrace = \"off\"\nwidth-constant = \"error\"\n");
  tree_.write("root/hw/spec/cpu.spec", kSpecification);
  tree_.write("root/hw/general/halt.txt", "halt\n");
  const std::string a = tree_.uri("root/src/a/p.txt");
  const std::string b = tree_.uri("root/src/b/q.txt");
  session_.initialize().open(a, kProgram);
  // The number of chunks queued so far is the index the next one will get, so the hook below fires
  // right before b is opened.
  const std::size_t openOfB = session_.chunkCount();
  session_.beforeChunk = [&](std::size_t chunk) {
    if (chunk == openOfB) tree_.write("root/vornix.toml", folders);
  };
  session_.open(b, kProgram);
  session_.run();
  auto first = session_.published(a);
  auto second = session_.published(b);
  // a was neither edited nor reopened; its second publication comes from the project file being
  // read again when b is opened.
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 1u);
  // race is off and width-constant an error; halt is found in the project's general folder.
  EXPECT_EQ(
      codesAndSeverities(first[0]),
      (std::vector<std::string>{"unrecognized-name 1", "unrecognized-name 1", "width-constant 1"}));
  // The project changed before b was opened: both documents are checked by its new rules.
  EXPECT_EQ(codesAndSeverities(first[1]), codesAndSeverities(second[0]));
  EXPECT_EQ(codesAndSeverities(second[0]),
            (std::vector<std::string>{"race 1", "unrecognized-name 1", "unrecognized-name 1",
                                      "width-constant 2"}));
}

}  // namespace
}  // namespace vornix::testing
