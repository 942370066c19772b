// The hand-written loop in front of the generated scanner, one token a call and in runs as a
// scan ahead of the parse takes them, against the generated scanner alone: on every program of
// the end-to-end fixtures and on generated texts that put every kind of token, bad bytes and
// block ends next to each other, all give the same tokens, values, offsets, trace and messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/scanner.h"
#include "frontend/scanner_failure.h"
#include "frontend/trace_buffer.h"
#include "frontend/valued_tokens.h"
#include "support/fake_input_file.h"

namespace vornix {
namespace {

// Holds the value as text, since the two kinds of scan keep their values in different places and
// their symbol numbers could not be compared. Inside this unnamed namespace the plain name means
// this struct; the scanner's own record of the same name is reached as `vornix::ScannedToken`,
// because a qualified lookup finds the member declared directly in `vornix` first.
struct ScannedToken {
  int code = 0;
  std::string value;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  // Tells a bad character from the end of the input, as both come with code 0.
  bool badCharacter = false;
  std::size_t traceEnd = 0;  // where the console stands once the token is read
  bool operator==(const ScannedToken&) const = default;
};

// Everything one scan produces that a caller could notice. Two scans agree when all five parts
// agree, so a new visible effect of the scanner needs a field here and a check in
// expectSameRecord().
struct ScanRecord {
  std::vector<ScannedToken> tokens;
  std::string console;
  std::string failure;
  bool openHeader = false;
  // Filled by scanAll() alone. scanInRuns() leaves it at 0, which fits because its records are
  // compared with scans that were not told to close headers.
  std::size_t closedHeaders = 0;
};

// Scans all of `text` (on past bad characters) through a file that delivers `piece` bytes a
// read, so that tokens meet the ends of the scanner's buffer.
ScanRecord scanAll(const std::string& text, ScanMode mode, std::size_t piece, bool closeHeaders) {
  FakeInputFile file(text, piece);
  std::ostringstream console;
  SymbolTable symbols;
  Scanner scanner(ProgramSource::fromFile(file), console, symbols, mode);
  // Chosen before the first token is read, so that it holds for the whole scan.
  if (closeHeaders) scanner.closeBrokenHeaders();
  ScanRecord record;
  std::string value;
  try {
    while (true) {
      // The order matters: next() has to run before the calls that describe the token it read. A
      // braced list is evaluated from left to right, which the arguments of an ordinary call in
      // parentheses are not promised.
      ScannedToken token{scanner.next(),
                         "",
                         scanner.tokenOffset(),
                         scanner.tokenLength(),
                         scanner.stoppedAtBadCharacter(),
                         static_cast<std::size_t>(console.tellp())};
      // The value as the parser would read it after this token.
      if (isValuedToken(token.code)) value = symbols.str(scanner.value());
      // Set for valueless tokens too, with the text left from an earlier one. After `abc :=` both
      // tokens carry the value of `abc`, so a scanner that disturbs the value at `:=` is noticed.
      token.value = value;
      record.tokens.push_back(token);
      // Code 0 alone is not the end: after a bad character the loop calls next() again and the
      // scan goes on behind it.
      if (token.code == 0 && !token.badCharacter) break;
    }
  } catch (const ScannerFailure& failure) {
    // The tokens read before the failure stay in the record, so the comparison also covers how far
    // the scan came.
    record.failure = failure.what();
  }
  record.console = console.str();
  record.openHeader = scanner.openConditionHeader().has_value();
  record.closedHeaders = scanner.closedHeaders().size();
  return record;
}

// The value of a token read ahead, as text; the values of the tokens without one stay those
// of the last token with one, as the parser would read them.
std::string runValue(const vornix::ScannedToken& token, const DeferredTexts& texts,
                     const SymbolTable& symbols) {
  // For a pending value the number is a position in `texts`, and the token's own length says how
  // many bytes to take from there. Without the flag the same field holds the bits of a Symbol, so
  // the flag must be tested before the number is used.
  if ((token.flags & vornix::ScannedToken::kPending) != 0) {
    return std::string(texts.view(token.value, token.length));
  }
  return symbols.str(Symbol::fromBits(token.value));
}

// The token of `scanner`'s next() as a scan ahead of the parse records it.
vornix::ScannedToken nextRecord(Scanner& scanner) {
  // next() comes first here too, as the offset, length, flags and value all describe the token it
  // has just read. The size of the trace is not filled in; the caller takes the end of the trace
  // from the buffer instead.
  vornix::ScannedToken token;
  token.code = static_cast<std::uint16_t>(scanner.next());
  token.offset = scanner.tokenOffset();
  token.length = scanner.tokenLength();
  // This assignment sets the flags afresh, so the pending flag has to be added after it.
  token.flags = scanner.stoppedAtBadCharacter() ? vornix::ScannedToken::kBadCharacter : 0;
  // A token without a value keeps the record's initial `value`, which nobody may read: runValue()
  // is called for valued tokens only.
  if (!isValuedToken(token.code)) return token;
  if (scanner.deferredValue().pending) {
    token.flags |= vornix::ScannedToken::kPending;
    token.value = static_cast<std::uint32_t>(scanner.deferredValue().at);
  } else {
    token.value = scanner.value().bits();
  }
  return token;
}

// Scans all of `text` as a scan ahead of the parse does: runs of at most `room` common tokens,
// and one token through next() wherever a run stops.
ScanRecord scanInRuns(const std::string& text, std::size_t piece, std::size_t room) {
  FakeInputFile file(text, piece);
  std::string trace;
  TraceBuffer buffer;
  buffer.writeTo(trace);
  std::ostream console(&buffer);
  DeferredTexts texts;
  // Never handed to the scanner and const, so nothing is added to it during the scan. Values that
  // are not pending have to be readable from such a fresh table.
  const SymbolTable symbols;
  Scanner scanner(ProgramSource::fromFile(file), console);
  // Has to come before the first token, since runValue() looks up pending values in `texts`.
  scanner.deferValuesTo(texts);
  ScanRecord record;
  std::vector<vornix::ScannedToken> run(room);
  // Ends of the traces that a token's `traceBytes` can't express, as positions in the whole
  // console output.
  std::vector<std::size_t> longTraceEnds;
  std::string value;
  // Both ways of getting a token end here, so `value` carries over from a run to a token of next()
  // and back, just as it does from token to token in scanAll().
  const auto add = [&](const vornix::ScannedToken& token, std::size_t traceEnd) {
    if (isValuedToken(token.code)) value = runValue(token, texts, symbols);
    record.tokens.push_back({token.code, value, token.offset, token.length,
                             (token.flags & vornix::ScannedToken::kBadCharacter) != 0, traceEnd});
  };
  try {
    while (true) {
      // The entries belong to one run and are counted from 0 below, so those of the run before
      // must go.
      longTraceEnds.clear();
      // Taken before the run, because the run's tokens give the sizes of their traces and not
      // where they end.
      std::size_t traceEnd = buffer.size();
      const std::size_t count =
          scanner.scanRun({.tokens = run.data(), .room = room, .longTraceEnds = &longTraceEnds});
      std::size_t longTraces = 0;
      for (std::size_t i = 0; i < count; ++i) {
        const bool isLong = run[i].traceBytes == vornix::ScannedToken::kLongTrace;
        // With 10 bytes on the console before the run, traces of 5 and 0 bytes end at 15 and 15. A
        // long trace replaces the sum by its listed end, and the tokens after it add to that. at()
        // throws if a token is marked long but has no entry.
        traceEnd = isLong ? longTraceEnds.at(longTraces++) : traceEnd + run[i].traceBytes;
        add(run[i], traceEnd);
      }
      // An entry left over would mean a long trace whose token was not marked.
      EXPECT_EQ(longTraces, longTraceEnds.size());
      // The sizes must add up to exactly what the run wrote; a missing or doubled byte shows here
      // even when the tokens are right.
      EXPECT_EQ(traceEnd, buffer.size());
      // A full run stopped for lack of room, so the next token may still be a common one and
      // another run is tried. A shorter run, even an empty one, stopped at something it does not
      // read, and next() below takes that token; this is also what moves the loop on when a run
      // yields nothing.
      if (count == room) continue;
      const vornix::ScannedToken token = nextRecord(scanner);
      add(token, buffer.size());
      if (token.code == 0 && (token.flags & vornix::ScannedToken::kBadCharacter) == 0) break;
    }
  } catch (const ScannerFailure& failure) {
    record.failure = failure.what();
  }
  // The first `buffer.size()` bytes of the string are the output; the copy and the size are taken
  // before finish() is called.
  record.console = trace.substr(0, buffer.size());
  buffer.finish();
  record.openHeader = scanner.openConditionHeader().has_value();
  return record;
}

// `flex` is the reference and `other` the scan under test. The ASSERT checks leave this function
// at the first difference, but the caller goes on with its other comparisons.
void expectSameRecord(const ScanRecord& flex, const ScanRecord& other, const std::string& what) {
  // Checked first, so that the loop can use one index for both lists.
  ASSERT_EQ(flex.tokens.size(), other.tokens.size()) << what;
  for (std::size_t i = 0; i < flex.tokens.size(); ++i) {
    const ScannedToken& a = flex.tokens[i];
    const ScannedToken& b = other.tokens[i];
    ASSERT_TRUE(a == b) << what << ": token " << i << " at " << a.offset << ": flex code " << a.code
                        << " '" << a.value << "' length " << a.length << " trace to " << a.traceEnd
                        << ", other code " << b.code << " '" << b.value << "' at " << b.offset
                        << " length " << b.length << " trace to " << b.traceEnd;
  }
  // Compared inside EXPECT_TRUE so that a failure does not print both traces, which are as long as
  // the programs are.
  EXPECT_TRUE(flex.console == other.console) << what << ": the traces differ";
  EXPECT_EQ(flex.failure, other.failure) << what;
  EXPECT_EQ(flex.openHeader, other.openHeader) << what;
  EXPECT_EQ(flex.closedHeaders, other.closedHeaders) << what;
}

// Makes seven scans of the text: the reference and the hand-written loop for both settings of the
// headers, and three scans in runs for the setting that leaves them alone.
void expectSameScan(const std::string& text, const std::string& what, std::size_t piece) {
  for (const bool closeHeaders : {false, true}) {
    const ScanRecord flex = scanAll(text, ScanMode::FlexOnly, piece, closeHeaders);
    expectSameRecord(flex, scanAll(text, ScanMode::HandFirst, piece, closeHeaders), what);
    if (closeHeaders) continue;  // a scan ahead of the parse never closes them
    // Runs cut after every token, at odd counts and by nothing but flex's tokens.
    for (const std::size_t room : {1, 3, 4096}) {
      expectSameRecord(flex, scanInRuns(text, piece, room),
                       what + " (runs of " + std::to_string(room) + ")");
    }
  }
}

// Binary mode keeps the carriage returns and other bytes as they are in the file. A file that
// can't be opened gives an empty text and no error.
std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ScanModes, AgreeOnEveryFixtureProgram) {
  std::size_t programs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VORNIX_E2E_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    const std::string text = readFile(entry.path());
    // Reads of 1048576 bytes, against reads of 3 bytes below, which make almost any longer token
    // arrive in several parts.
    expectSameScan(text, entry.path().string(), 1 << 20);
    expectSameScan(text, entry.path().string() + " (3-byte reads)", 3);
    ++programs;
  }
  // Without this the test would pass on a directory that holds no programs at all.
  EXPECT_GT(programs, 0u);
}

// Pieces of every kind, from the common tokens to what only the generated scanner reads.
const std::vector<std::string> kPieces = {" ",
                                          "  ",
                                          "\t",
                                          "\n",
                                          "\r\n",
                                          "\r",
                                          "Micro Instructions:",
                                          "Micro Operations :",
                                          "Logical Conditions: File Draw",
                                          "Logical Conditions:",
                                          "Micro",
                                          "Logical",
                                          "Micro ",
                                          "Logical\t",
                                          "x\"1F\"",
                                          "x\"",
                                          "x\"g",
                                          "x",
                                          "x\"\"",
                                          "\"0101\"",
                                          "\"01|1\"",
                                          "\"01",
                                          "\"",
                                          "x12",
                                          "y7",
                                          "Y3",
                                          "Y",
                                          "y",
                                          "x_1",
                                          "y12a",
                                          "Y0",
                                          "y01",
                                          "X12",
                                          "y12345678",
                                          "x123456789",
                                          "Y1234567890",
                                          "x1073741823",
                                          "y1073741824",
                                          "y99999999999999999",
                                          "12345678901234567890123",
                                          "ID_9",
                                          "abc",
                                          "Tmp",
                                          "_",
                                          "12",
                                          "0",
                                          "007",
                                          "12ab",
                                          "&&",
                                          "&",
                                          "||",
                                          "|",
                                          "^",
                                          ":=",
                                          ":",
                                          "<=",
                                          "<",
                                          ">=",
                                          ">",
                                          "\\=",
                                          "\\",
                                          "=",
                                          "!",
                                          "(",
                                          ")",
                                          "+",
                                          ",",
                                          "-",
                                          ".",
                                          ";",
                                          "[",
                                          "]",
                                          "{",
                                          "}",
                                          "#",
                                          "@",
                                          "*",
                                          "?",
                                          "'",
                                          std::string(1, '\0'),
                                          "\xc3\xa9",
                                          "\x7f",
                                          "\xff",
                                          "File Draw"};

// Returns at least `size` bytes; the last piece may run past it. A seed gives the same text on
// every run of one build, but another standard library may pick other pieces, as the results of
// uniform_int_distribution are not fixed by the standard.
std::string generatedText(std::uint32_t seed, std::size_t size) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string text;
  while (text.size() < size) {
    const std::uint32_t roll = random() % 1000;
    // Of 1000 rolls, 0 gives a long name, 1 and 2 a long stretch of one digit or of blanks, and
    // the other 997 a piece from the table. The long ones stay rare so that they don't crowd out
    // the pieces.
    if (roll == 0) {
      text += std::string(3 + random() % 300000, 'a');  // longer than a block
    } else if (roll < 3) {
      text += std::string(1 + random() % 70000, random() % 2 ? '7' : ' ');
    } else {
      // Nothing is put between the pieces, so neighbours can merge into new tokens: `<` before `=`
      // reads as `<=`, and `x` before `12` as `x12`.
      text += kPieces[pick(random)];
    }
  }
  return text;
}

TEST(ScanModes, AgreeOnGeneratedTexts) {
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    // Three blocks and a little more, so that tokens meet several block ends; the added 1000 bytes
    // a seed make the texts stop at different places.
    const std::string text = generatedText(seed, 3 * SourceReader::kBlock + seed * 1000);
    const std::string what = "seed " + std::to_string(seed);
    expectSameScan(text, what, 1 << 20);
    expectSameScan(text, what + " (4093-byte reads)", 4093);
    // Cut to 3000 bytes because this already takes 1000 reads for each of the seven scans.
    expectSameScan(text.substr(0, 3000), what + " (3-byte reads)", 3);
  }
}

}  // namespace
}  // namespace vornix
