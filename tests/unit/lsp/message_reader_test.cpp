/*
 * Checks that a stream of Content-Length framed messages is cut back into its bodies, however it
 * is chunked, and that bad headers, oversized bodies and early ends are told apart. Except for
 * truncated input, the tests go through readAll, which feeds scripted chunks to a reader and lists
 * the frames up to and including End. That list leaves out a frame's problem text, so the
 * truncation test calls next() itself to look at it.
 */
#include "lsp/transport/message_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lsp/transport/message_writer.h"
#include "support/scripted_stream.h"

namespace vornix::testing {
namespace {

using Status = MessageReader::Status;

// Holds no problem text, so two reads are equal whatever wording the reader chose for a problem.
struct Read {
  Status status;
  std::string body;
  friend bool operator==(const Read&, const Read&) = default;
};

// Lets GoogleTest print a mismatch in readable form, with the status shown as its number before
// the colon.
std::ostream& operator<<(std::ostream& out, const Read& read) {
  return out << static_cast<int>(read.status) << ":" << read.body;
}

std::vector<Read> readAll(std::vector<std::string> chunks, MessageReader::Limits limits = {}) {
  ScriptedSource source(std::move(chunks));
  MessageReader reader(source, limits);
  std::vector<Read> frames;
  for (;;) {
    MessageReader::Frame frame = reader.next();
    frames.push_back({frame.status, frame.body});
    // Tested after the push, so every result ends with its End entry. A reader that never returned
    // End would keep this loop running.
    if (frame.status == Status::End) return frames;
  }
}

// Puts a chunk boundary at every possible place: inside names, numbers, line ends and bodies.
std::vector<std::string> byteByByte(const std::string& text) {
  std::vector<std::string> chunks;
  for (char c : text) chunks.emplace_back(1, c);
  return chunks;
}

TEST(MessageReader, SplitsFramesHoweverTheBytesArrive) {
  const std::string two = "Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]";
  const std::vector<Read> expected = {
      {Status::Message, "{}"}, {Status::Message, "[1]"}, {Status::End, ""}};
  EXPECT_EQ(readAll({two}), expected);
  EXPECT_EQ(readAll(byteByByte(two)), expected);
  // Cuts at bytes 10 and 25. The first message is 23 bytes long, so the middle chunk holds the
  // rest of it and the first two bytes of the next header.
  EXPECT_EQ(readAll({two.substr(0, 10), two.substr(10, 15), two.substr(25)}), expected);
}

TEST(MessageReader, AcceptsTheHeaderVariantsClientsWrite) {
  const std::pair<const char*, const char*> cases[] = {
      {"content-length: 2\r\n\r\n{}", "lower-case name"},
      {"Content-Length:2\r\n\r\n{}", "no blank after the colon"},
      {"Content-Length: 2  \r\n\r\n{}", "trailing blanks"},
      {"Content-Type: application/vscode-jsonrpc; charset=utf-8\r\nContent-Length: 2\r\n\r\n{}",
       "another header first"},
      {"Content-Length: 2\n\n{}", "bare line feeds"},
      {"\r\n\r\nContent-Length: 2\r\n\r\n{}", "blank lines before the header"},
      {"Content-Length: 2\r\nContent-Length: 2\r\n\r\n{}", "the length twice, equal"},
  };
  for (const auto& [input, what] : cases) {
    EXPECT_EQ(readAll({input}), (std::vector<Read>{{Status::Message, "{}"}, {Status::End, ""}}))
        << what;
  }
}

TEST(MessageReader, SkipsUnusableHeadersAndFindsTheNextMessage) {
  const std::string next = "Content-Length: 2\r\n\r\n{}";
  const std::pair<std::string, const char*> cases[] = {
      {"X-Other: 1\r\n\r\n", "no Content-Length"},
      {"Content-Length: abc\r\n\r\n", "not a number"},
      {"Content-Length: -2\r\n\r\n", "a sign"},
      {"Content-Length: 99999999999999999999999\r\n\r\n", "too many digits"},
      {"Content-Length: 2\r\nContent-Length: 3\r\n\r\n", "two different lengths"},
      {"X-Long: " + std::string(100, 'a') + "\r\n\r\n", "a header line over the limit"},
  };
  MessageReader::Limits limits;
  // The 108-byte X-Long line exceeds this, while the other bad headers and the good one that
  // follows stay below it.
  limits.maxHeaderBytes = 64;
  for (const auto& [bad, what] : cases) {
    // Each bad header must give exactly one Malformed frame without a body, and must not swallow
    // the message after it.
    EXPECT_EQ(
        readAll({bad + next}, limits),
        (std::vector<Read>{{Status::Malformed, ""}, {Status::Message, "{}"}, {Status::End, ""}}))
        << what;
  }
}

TEST(MessageReader, FallsBackIntoStepAfterGarbage) {
  // A body that went astray, glued to the next header, then a stray line of its own.
  const std::string input =
      "{\"jsonrpc\":\"2.0\"}Content-Length: 2\r\n\r\n{}garbage line\r\nContent-Length: 1\r\n\r\n1";
  // Neither piece of garbage appears as a Malformed frame: the header is found behind the text
  // glued to it and after the stray line.
  EXPECT_EQ(
      readAll({input}),
      (std::vector<Read>{{Status::Message, "{}"}, {Status::Message, "1"}, {Status::End, ""}}));
}

TEST(MessageReader, DropsBodiesOverTheLimitAndKeepsGoing) {
  MessageReader::Limits limits;
  // Five bytes are too many, four are still allowed. The five must be consumed all the same, or
  // they would be taken for the start of the next header.
  limits.maxBodyBytes = 4;
  EXPECT_EQ(
      readAll({"Content-Length: 5\r\n\r\n12345", "Content-Length: 4\r\n\r\n1234"}, limits),
      (std::vector<Read>{{Status::TooLarge, ""}, {Status::Message, "1234"}, {Status::End, ""}}));
}

TEST(MessageReader, EndsWithAProblemWhenTheInputStopsInsideAMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"Content-Length: 10\r\n\r\n{}", "a length larger than the data"},
      {"Content-Length: 10", "the header cut short"},
      {"Content-Length: 5000000000\r\n\r\n{}", "a huge length over the limit"},
  };
  for (const auto& [input, what] : cases) {
    ScriptedSource source({input});
    MessageReader reader(source);
    // The very first frame must be End: even the huge length gives End and not TooLarge, because
    // the data stops before the body is complete.
    MessageReader::Frame frame = reader.next();
    EXPECT_EQ(frame.status, Status::End) << what;
    EXPECT_FALSE(frame.problem.empty()) << what;
  }
  // Input that stops before any message has begun is a normal end and carries no problem.
  ScriptedSource empty({});
  MessageReader reader(empty);
  MessageReader::Frame frame = reader.next();
  EXPECT_EQ(frame.status, Status::End);
  EXPECT_TRUE(frame.problem.empty());
}

TEST(MessageReader, ReadsBackWhatTheWriterFramesLargeBodiesIncluded) {
  StringSink sink;
  MessageWriter writer(sink);
  // 3145745 bytes, an odd number, so the body cannot end on the edge of a power-of-two buffer. The
  // reader's default limits have to admit it.
  const std::string large(3 * 1024 * 1024 + 17, 'x');
  // The é takes two bytes, so this body has 10 bytes but 9 characters. A length counted in
  // characters would put the next frame out of step.
  ASSERT_TRUE(writer.write("{\"a\":\"\xC3\xA9\"}"));
  ASSERT_TRUE(writer.write(large));
  EXPECT_EQ(readAll({sink.bytes}), (std::vector<Read>{{Status::Message, "{\"a\":\"\xC3\xA9\"}"},
                                                      {Status::Message, large},
                                                      {Status::End, ""}}));
}

}  // namespace
}  // namespace vornix::testing
