#include "frontend/scan_pipeline.h"

#include <algorithm>
#include <string_view>

#include "parser.hpp"

namespace vornix {
namespace {

// Blocks scanned and not yet parsed, at most: enough to ride out the parse's slower stretches.
constexpr std::size_t kQueuedBlocks = 8;

bool isValued(int code) {
  switch (code) {
    case ID:
    case NUM:
    case HEXNUM:
    case BINNUM:
    case COND_NAME:
    case INST_NAME:
    case OPER_NAME:
      return true;
    default:
      return false;
  }
}

}  // namespace

ScanPipeline::ScanPipeline(const ProgramSource& source, std::ostream& console, SymbolTable& symbols,
                           std::size_t blockTokens)
    : console_(console),
      symbols_(symbols),
      blockTokens_(std::max<std::size_t>(blockTokens, 1)),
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
  while (Block* block = emptyBlock()) {
    scanTrace_.writeTo(block->trace);
    block->text.clear();
    scanner_.sendTextTo(block->text);
    block->texts.clear();
    scanner_.deferValuesTo(block->texts);
    const bool more = scanBlock(*block);
    scanTrace_.finish();
    handOver(block);
    if (!more) return;
  }
}

bool ScanPipeline::scanBlock(Block& block) {
  if (block.tokens.size() < blockTokens_) block.tokens.resize(blockTokens_);
  block.failure = nullptr;
  for (block.count = 0; block.count < blockTokens_;) {
    Token& token = block.tokens[block.count++];
    token = Token{};
    try {
      token.lexed.code = scanner_.next();
    } catch (...) {
      block.failure = std::current_exception();
      token.last = true;
    }
    token.traceEnd = scanTrace_.size();
    token.textEnd = block.text.size();
    if (token.last) return false;
    token.lexed.offset = scanner_.tokenOffset();
    token.lexed.length = scanner_.tokenLength();
    token.lexed.badCharacter = scanner_.stoppedAtBadCharacter();
    if (isValued(token.lexed.code)) {
      token.value = scanner_.deferredValue();
      if (!token.value.pending) token.lexed.value = scanner_.value();
    }
    if (token.lexed.code == 0) {
      token.last = true;
      block.badByte = scanner_.badByte();
      block.openHeader = scanner_.openConditionHeader();
      return false;
    }
  }
  return true;
}

ScanPipeline::Block* ScanPipeline::emptyBlock() {
  std::unique_lock lock(mutex_);
  freed_.wait(lock, [&] { return stopping_ || !empty_.empty() || pool_.size() < kQueuedBlocks; });
  if (stopping_) return nullptr;
  if (empty_.empty()) {
    pool_.push_back(std::make_unique<Block>());
    return pool_.back().get();
  }
  Block* block = empty_.back();
  empty_.pop_back();
  return block;
}

void ScanPipeline::handOver(Block* block) {
  {
    std::lock_guard lock(mutex_);
    filled_.push_back(block);
  }
  scanned_.notify_one();
}

void ScanPipeline::takeBlock() {
  std::unique_lock lock(mutex_);
  if (current_ != nullptr) {
    empty_.push_back(current_);
    freed_.notify_one();
  }
  scanned_.wait(lock, [&] { return !filled_.empty(); });
  current_ = filled_.front();
  filled_.pop_front();
  next_ = 0;
  traceWritten_ = traceTaken_ = 0;
  textAppended_ = textTaken_ = 0;
}

LexedToken ScanPipeline::next() {
  if (over_) return last_;
  if (current_ == nullptr || next_ == current_->count) {
    if (current_ != nullptr) {
      flushTrace();
      appendText();
    }
    takeBlock();
  }
  const Token& token = current_->tokens[next_++];
  traceTaken_ = token.traceEnd;
  textTaken_ = token.textEnd;
  LexedToken lexed = token.lexed;
  if (token.value.pending) {
    const std::string_view text(current_->texts.data() + token.value.at, token.value.length);
    lexed.value = symbols_.internHashed(text, token.value.hash, token.value.group);
  }
  if (token.last) {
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
  return lexed;
}

void ScanPipeline::flushTrace() {
  if (current_ == nullptr || traceTaken_ == traceWritten_) return;
  console_.write(current_->trace.data() + traceWritten_,
                 static_cast<std::streamsize>(traceTaken_ - traceWritten_));
  traceWritten_ = traceTaken_;
}

void ScanPipeline::appendText() {
  if (current_ == nullptr || textTaken_ == textAppended_) return;
  text_.append(std::string_view(current_->text).substr(textAppended_, textTaken_ - textAppended_));
  textAppended_ = textTaken_;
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
