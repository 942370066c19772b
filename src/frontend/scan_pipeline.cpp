#include "frontend/scan_pipeline.h"

#include <algorithm>
#include <string_view>

#include "frontend/valued_tokens.h"
#include "parser.hpp"

namespace vornix {
namespace {

// Blocks scanned and not yet parsed, at most: enough to ride out the parse's slower stretches.
constexpr std::size_t kQueuedBlocks = 16;
// A side that has to wait for the other sleeps until this many blocks are ready for it (or
// the scan is over): a wakeup costs far more than a block's wait, so each one is made to count.
constexpr std::size_t kWakeBlocks = kQueuedBlocks / 2;

}  // namespace

ScanPipeline::ScanPipeline(const ProgramSource& source, std::ostream& console, SymbolTable& symbols,
                           std::size_t blockTokens)
    : console_(console),
      symbols_(symbols),
      blockTokens_(std::max<std::size_t>(blockTokens, 1)),
      consoleWrites_(console),
      // A console without a buffer takes no trace: nor does the scan's own.
      scanConsole_(console.rdbuf() == nullptr ? nullptr : &scanTrace_),
      scanner_(source, scanConsole_),
      text_(source.bytes()),
      scanning_([this] { scanAll(); }) {}

ScanPipeline::~ScanPipeline() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  freed_.notify_one();
  scanning_.join();
}

void ScanPipeline::scanAll() {
  try {
    scanBlocks();
  } catch (...) {
    {
      std::lock_guard lock(mutex_);
      scanFailure_ = std::current_exception();
      scanOver_ = true;
    }
    scanned_.notify_one();
  }
}

void ScanPipeline::scanBlocks() {
  while (Block* block = emptyBlock()) {
    scanTrace_.writeTo(block->trace);
    block->text.clear();
    block->reads.clear();
    scanner_.sendTextTo(block->text);
    block->texts.clear();
    scanner_.deferValuesTo(block->texts);
    const bool more = scanBlock(*block);
    scanTrace_.finish();
    handOver(block, !more);
    if (!more) return;
  }
}

bool ScanPipeline::scanBlock(Block& block) {
  if (block.tokens.size() < blockTokens_) block.tokens.resize(blockTokens_);
  block.failure = nullptr;
  block.longTraceEnds.clear();
  for (block.count = 0; block.count < blockTokens_;) {
    // The common tokens at once, then one through the scanner's next() where they stop.
    block.count += scanner_.scanRun(TokenRun{.tokens = block.tokens.data() + block.count,
                                             .room = blockTokens_ - block.count,
                                             .longTraceEnds = &block.longTraceEnds});
    if (block.count == blockTokens_ || block.texts.size() >= kDeferredTextsLimit) return true;
    if (!scanToken(block)) return false;
  }
  return true;
}

bool ScanPipeline::scanToken(Block& block) {
  Token& token = block.tokens[block.count++];
  const std::size_t traceStart = scanTrace_.size();
  int code = 0;
  try {
    code = scanner_.next();
  } catch (...) {
    block.failure = std::current_exception();
  }
  const std::size_t textRead = block.text.size();
  if (textRead != (block.reads.empty() ? 0 : block.reads.back().second)) {
    block.reads.emplace_back(block.count - 1, textRead);
  }
  const std::size_t traced = scanTrace_.size() - traceStart;
  token.traceBytes = static_cast<std::uint8_t>(std::min<std::size_t>(traced, Token::kLongTrace));
  if (traced >= Token::kLongTrace) block.longTraceEnds.push_back(scanTrace_.size());
  if (block.failure) {
    token = Token{0, 0, 0, 0, Token::kLast, token.traceBytes};
    return false;
  }
  token.code = static_cast<std::uint16_t>(code);
  token.offset = scanner_.tokenOffset();
  token.length = scanner_.tokenLength();
  token.flags = scanner_.stoppedAtBadCharacter() ? Token::kBadCharacter : 0;
  token.value = 0;
  if (isValuedToken(code)) {
    const DeferredValue& deferred = scanner_.deferredValue();
    if (deferred.pending) {
      const bool constant = code == NUM || code == HEXNUM || code == BINNUM;
      token.flags |= constant ? Token::kPending | Token::kConstant : Token::kPending;
      token.value = static_cast<std::uint32_t>(deferred.at);
    } else {
      token.value = scanner_.value().bits();
    }
  }
  if (code != 0) return true;
  token.flags |= Token::kLast;
  block.badByte = scanner_.badByte();
  block.openHeader = scanner_.openConditionHeader();
  return false;
}

std::size_t ScanPipeline::freeBlocks() const {
  return empty_.size() + (kQueuedBlocks - pool_.size());
}

ScanPipeline::Block* ScanPipeline::emptyBlock() {
  std::unique_lock lock(mutex_);
  if (!stopping_ && freeBlocks() == 0) {
    scanWaits_ = true;
    freed_.wait(lock, [&] { return stopping_ || freeBlocks() >= kWakeBlocks; });
    scanWaits_ = false;
  }
  if (stopping_) return nullptr;
  if (empty_.empty()) {
    pool_.push_back(std::make_unique<Block>());
    return pool_.back().get();
  }
  Block* block = empty_.back();
  empty_.pop_back();
  return block;
}

void ScanPipeline::handOver(Block* block, bool last) {
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    filled_.push_back(block);
    scanOver_ = scanOver_ || last;
    wake = parseWaits_ && (last || filled_.size() >= kWakeBlocks);
  }
  if (wake) scanned_.notify_one();
}

void ScanPipeline::takeBlock() {
  std::unique_lock lock(mutex_);
  // A scan that waits for room is woken once the lock is let go: woken under it, it would
  // only wait for the lock, and the parse would have to wake it once more.
  bool wakeScan = false;
  if (current_ != nullptr) {
    empty_.push_back(current_);
    wakeScan = scanWaits_ && freeBlocks() >= kWakeBlocks;
    scanWaits_ = scanWaits_ && !wakeScan;
  }
  if (filled_.empty() && !scanOver_) {
    if (wakeScan) freed_.notify_one();
    wakeScan = false;
    parseWaits_ = true;
    scanned_.wait(lock, [&] { return scanOver_ || filled_.size() >= kWakeBlocks; });
    parseWaits_ = false;
  }
  if (filled_.empty()) {
    current_ = nullptr;
    std::rethrow_exception(scanFailure_);
  }
  current_ = filled_.front();
  filled_.pop_front();
  lock.unlock();
  if (wakeScan) freed_.notify_one();
  next_ = 0;
  traceWritten_ = traceTaken_ = longTraces_ = 0;
  textAppended_ = false;
}

void ScanPipeline::nextFromBlocks(LexedToken& lexed) {
  if (over_) {
    lexed = last_;
    return;
  }
  if (current_ == nullptr || next_ == current_->count) {
    if (current_ != nullptr) {
      flushTrace();
      appendText();
    }
    takeBlock();
  }
  const Token& token = current_->tokens[next_++];
  traceTaken_ = token.traceBytes != Token::kLongTrace ? traceTaken_ + token.traceBytes
                                                      : current_->longTraceEnds[longTraces_++];
  take(token, lexed);
  if ((token.flags & Token::kLast) == 0) return;
  over_ = true;
  badByte_ = current_->badByte;
  openHeader_ = current_->openHeader;
  last_ = lexed;
  last_.badCharacter = false;  // read again, the end is plain
  if (current_->failure) {
    flushTrace();
    std::rethrow_exception(current_->failure);
  }
}

void ScanPipeline::flushTrace() {
  if (current_ == nullptr || traceTaken_ == traceWritten_) return;
  console_.write(current_->trace.data() + traceWritten_,
                 static_cast<std::streamsize>(traceTaken_ - traceWritten_));
  traceWritten_ = traceTaken_;
}

void ScanPipeline::appendText() {
  if (current_ == nullptr || textAppended_) return;
  // What the tokens handed over read: all of it once the block is through.
  std::size_t read = 0;
  for (const auto& [first, end] : current_->reads) {
    if (first >= next_) break;
    read = end;
  }
  text_.append(std::string_view(current_->text).substr(0, read));
  textAppended_ = true;
}

std::string ScanPipeline::badCharacterMessage() const {
  return vornix::badCharacterMessage(badByte_);
}

SourceText ScanPipeline::takeText() {
  flushTrace();
  appendText();
  return std::move(text_);
}

}  // namespace vornix
