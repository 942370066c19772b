#pragma once

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/symbol_table.h"
#include "frontend/deferred_texts.h"
#include "frontend/program_source.h"
#include "frontend/scanned_token.h"
#include "frontend/trace_writer.h"

namespace vornix {

// A stretch of the scanned text.
struct TextSpan {
  std::uint64_t offset = 0;
  std::uint32_t length = 0;
};

// A valued token's text as a scan that runs ahead of its parse leaves it: lower-cased at `at`
// of the texts it was given (as long as the token), for the parse's thread to enter into the
// table in the token's group.
struct DeferredValue {
  std::uint64_t at = 0;
  bool pending = false;  // false: the token's value is a numbered name, ScannerState::value
};

// The state one scan shares with the generated scanner's actions (flex's "extra" data).
struct ScannerState {
  ScannerState(const ProgramSource& source, std::ostream& console, SymbolTable* symbols)
      : reader(source), console(console), trace(console), symbols(symbols) {}

  SourceReader reader;
  std::ostream& console;  // the scanner's messages
  TraceWriter trace;      // the token trace, into the same console
  // Where the valued tokens' texts are entered; nullptr when they are deferred, lower-cased
  // into deferredTexts.
  SymbolTable* symbols;
  DeferredTexts* deferredTexts = nullptr;
  DeferredValue deferred;  // of the most recent valued token, when deferring
  Symbol value{};          // the lower-cased text of the most recent valued token
  // Offsets in the text as scanned (carriage returns before line feeds dropped).
  std::uint64_t position = 0;    // just past the last matched text
  std::uint64_t tokenStart = 0;  // of the last matched text
  std::uint32_t tokenLength = 0;
  bool badCharacter = false;  // the last token was a character that cannot start one
  char badByte = 0;           // and this was the character
  // Where a "Logical Conditions:" stands that no "File Draw" has completed yet.
  std::optional<TextSpan> openConditionHeader;
  // Recovery only: such a header ends with its line and is taken as complete; each one so
  // closed is noted.
  bool closeBrokenHeaders = false;
  std::vector<TextSpan> closedHeaders;
};

// True for the message of Scanner::badCharacterMessage.
bool isBadCharacterMessage(std::string_view message);
// That message for `byte`.
std::string badCharacterMessage(char byte);

// How a scan reads its tokens: the common ones (blanks, line ends, names, decimal numbers,
// operators) by a hand-written loop in front of the generated scanner, or every one through the
// generated scanner. Both give the same tokens, values, offsets and trace.
enum class ScanMode { HandFirst, FlexOnly };

// One scan of one micro-program. Each object owns all of its scanner state, so any number can
// run one after another or side by side.
class Scanner {
 public:
  Scanner(const ProgramSource& source, std::ostream& console, SymbolTable& symbols,
          ScanMode mode = ScanMode::HandFirst);
  // A scan that enters no text into any table: each valued token's text is lower-cased onto
  // the end of the string deferValuesTo names last (see deferredValue).
  Scanner(const ProgramSource& source, std::ostream& console);
  ~Scanner();
  Scanner(const Scanner&) = delete;
  Scanner& operator=(const Scanner&) = delete;

  // Scans on from where the previous call stopped and returns the next token code: a named
  // token (258 and up), a single character's own code, or 0 at the end of the input and after
  // a character that cannot start a token. Throws ScannerFailure on a fatal error.
  int next();

  // The lower-cased text of the most recent valued token (ID, NUM, BINNUM, HEXNUM, COND_NAME,
  // INST_NAME, OPER_NAME) as a symbol of the scanner's table; other tokens leave it alone.
  Symbol value() const { return state_.value; }

  // Where the last token returned by next() starts and how long it is; at the end of the
  // input, the end with length 0.
  std::uint32_t tokenOffset() const {
    constexpr std::uint64_t kLast = std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(std::min(state_.tokenStart, kLast));
  }
  std::uint32_t tokenLength() const { return state_.tokenLength; }
  bool atEnd() const { return state_.tokenLength == 0; }
  // True when next() returned 0 for a character that cannot start a token.
  bool stoppedAtBadCharacter() const { return state_.badCharacter; }
  // That character's line of the console without its "ERROR" lead:
  // "token can not start with: '&'" (a NUL byte shows as nothing).
  std::string badCharacterMessage() const { return vornix::badCharacterMessage(state_.badByte); }
  char badByte() const { return state_.badByte; }
  // The "Logical Conditions:" that no "File Draw" completed; std::nullopt when every header
  // seen was complete.
  const std::optional<TextSpan>& openConditionHeader() const { return state_.openConditionHeader; }
  // Recovery: a header line without "File Draw" counts as complete (see ScannerState).
  void closeBrokenHeaders() { state_.closeBrokenHeaders = true; }
  const std::vector<TextSpan>& closedHeaders() const { return state_.closedHeaders; }
  // The text read so far.
  SourceText takeText() { return state_.reader.takeText(); }

  // A scan that defers its values: where the texts of the next valued tokens go, and the
  // deferred text of the most recent valued token (when not pending, value() is its symbol).
  void deferValuesTo(DeferredTexts& texts) { state_.deferredTexts = &texts; }
  const DeferredValue& deferredValue() const { return state_.deferred; }
  // A scan that defers its values and keeps its trace in a TraceBuffer (or drops it): the
  // tokens from here on that next() would read by the hand-written loop, as many as fit in
  // `run`, each with its offset, length, value and trace, as the records of a scan ahead of
  // the parse hold them. Stops before the first token for flex's tables (any blanks before it
  // are consumed); reads nothing where the deferred texts could reach kDeferredTextsLimit.
  // Returns how many it wrote. value() and deferredValue() are left alone: the records carry
  // the values.
  std::size_t scanRun(const TokenRun& run);
  // The bytes read from here on go to `bytes` instead of the text (SourceReader::sendTextTo).
  void sendTextTo(std::string& bytes) { state_.reader.sendTextTo(bytes); }

 private:
  // The next token from flex's tables; kept out of line so that next() stays small for the
  // tokens the hand-written loop reads.
  [[gnu::noinline]] int nextFromTables();
  void start();

  ScannerState state_;
  bool handFirst_;
  void* scanner_ = nullptr;  // flex's yyscan_t, owned: released by the destructor
};

}  // namespace vornix
