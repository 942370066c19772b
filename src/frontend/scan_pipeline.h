#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "common/console_buffer.h"
#include "common/source_text.h"
#include "common/symbol_table.h"
#include "frontend/deferred_texts.h"
#include "frontend/element_lines.h"
#include "frontend/program_source.h"
#include "frontend/scanned_token.h"
#include "frontend/scanner.h"
#include "frontend/trace_buffer.h"

namespace vornix {

// The scan of one program on a thread of its own, ahead of the parse that reads its tokens
// here. That thread reads the text, scans it, writes the trace into the block's buffer and
// lower-cases and hashes the valued tokens' texts; the parse's thread enters them into its
// table, and appends a block's trace and text to its own as far as it has read tokens. So
// whatever the parse writes to the console between tokens stands where a scan on its own thread
// would have put it, and what the scan read past the token at which the parse stopped (or a
// read error there) is dropped. A fatal scanner error reaches the parse at the token where the
// scanner met it. Only for sources that can be read ahead: text in memory, a regular file.
class ScanPipeline {
 public:
  // The tokens are handed over in blocks of `blockTokens` (at least 1), a few blocks at most
  // scanned and not yet parsed.
  ScanPipeline(const ProgramSource& source, std::ostream& console, SymbolTable& symbols,
               std::size_t blockTokens);
  // Stops the scanning thread and drops what it read ahead.
  ~ScanPipeline();
  ScanPipeline(const ScanPipeline&) = delete;
  ScanPipeline& operator=(const ScanPipeline&) = delete;

  // The next token into `token`, its value entered, as Scanner::next would give it; at the end
  // (also past a character that cannot start a token) the end again. Throws what the scanner threw,
  // with the trace before it on the console.
  void next(LexedToken& token) {
    // Inline for a token inside a block with nothing to note but a value to enter.
    if (current_ != nullptr && next_ < current_->count) {
      const Token& ahead = current_->tokens[next_];
      if ((ahead.flags & Token::kLast) == 0 && ahead.traceBytes != Token::kLongTrace) {
        ++next_;
        traceTaken_ += ahead.traceBytes;
        take(ahead, token);
        return;
      }
    }
    nextFromBlocks(token);
  }
  // Writes the trace of every token handed over so far to the console.
  void flushTrace();

  // After the last token the parse took, as Scanner's functions of the same names give them.
  std::string badCharacterMessage() const;
  const std::optional<TextSpan>& openConditionHeader() const { return openHeader_; }
  // The text as far as the tokens handed over were read; also writes out the trace.
  SourceText takeText();

 private:
  using Token = ScannedToken;
  struct Block {
    std::vector<Token> tokens;  // the first `count` of them
    std::size_t count = 0;
    std::string trace;  // as far as the tokens' traceBytes tell; the rest is room
    // Where the trace stands after each token of kLongTrace, in order.
    std::vector<std::size_t> longTraceEnds;
    std::string text;  // as read, carriage returns and all
    // How far `text` was read once token `first` was scanned, for each token that read.
    std::vector<std::pair<std::size_t, std::size_t>> reads;
    DeferredTexts texts;         // the pending values
    std::exception_ptr failure;  // thrown at the last token
    char badByte = 0;
    std::optional<TextSpan> openHeader;
  };

  // A token into `lexed`, its value entered.
  void take(const Token& token, LexedToken& lexed) {
    lexed.code = token.code;
    lexed.value = Symbol::fromBits(token.value);
    lexed.offset = token.offset;
    lexed.length = token.length;
    lexed.badCharacter = (token.flags & Token::kBadCharacter) != 0;
    if ((token.flags & Token::kPending) == 0) return;
    const std::string_view text = current_->texts.view(token.value, token.length);
    lexed.value = symbols_.intern(
        text, (token.flags & Token::kConstant) != 0 ? TextGroup::Constants : TextGroup::Names);
  }
  // next() at the end of a block, of the tokens and past it.
  void nextFromBlocks(LexedToken& lexed);

  // The scanning thread.
  void scanAll();
  void scanBlocks();
  // Scans one block; false when the scan is over.
  bool scanBlock(Block& block);
  // Scans the block's next token through Scanner::next; false when the scan is over.
  bool scanToken(Block& block);
  // The scanning thread's side of the queue: an empty block to fill, nullptr once stopped;
  // and a filled one handed over.
  Block* emptyBlock();
  void handOver(Block* block, bool last);
  // Blocks the scan may fill: emptied ones and those not yet made.
  std::size_t freeBlocks() const;
  // The parse's side: takes the next filled block (the last one read returns to the pool).
  void takeBlock();
  void appendText();

  std::ostream& console_;
  SymbolTable& symbols_;
  std::size_t blockTokens_;
  // The parse, no longer the one to wait for the console's writes, keeps ahead of the scan.
  BackgroundConsoleWrites consoleWrites_;

  // The three groups below lie on cache lines of their own: the two threads write theirs at
  // every token.
  static constexpr std::size_t kLine = 64;

  // The scanning thread only, once started.
  alignas(kLine) TraceBuffer scanTrace_;
  std::ostream scanConsole_;
  Scanner scanner_;

  alignas(kLine) std::mutex mutex_;
  std::condition_variable scanned_;           // a block was filled
  std::condition_variable freed_;             // a block was emptied, or the scan is to stop
  std::vector<std::unique_ptr<Block>> pool_;  // every block there is
  std::vector<Block*> empty_;
  std::deque<Block*> filled_;
  bool stopping_ = false;
  bool scanOver_ = false;    // the last block was handed over, or scanFailure_ is set
  bool scanWaits_ = false;   // for free blocks
  bool parseWaits_ = false;  // for filled blocks
  // What ended the scan outside a block (no memory for one): thrown once the blocks before
  // it are through.
  std::exception_ptr scanFailure_;

  // The parse's thread only.
  alignas(kLine) Block* current_ = nullptr;
  std::size_t next_ = 0;          // of current_->tokens
  std::size_t traceWritten_ = 0;  // of current_->trace
  std::size_t traceTaken_ = 0;    // the end of the trace of the tokens handed over
  std::size_t longTraces_ = 0;    // of current_->longTraceEnds, taken
  bool textAppended_ = false;     // all of current_->text
  bool over_ = false;             // the last token was handed over
  LexedToken last_;
  SourceText text_;
  char badByte_ = 0;
  std::optional<TextSpan> openHeader_;

  std::thread scanning_;  // last: starts once everything else is in place
};

}  // namespace vornix
