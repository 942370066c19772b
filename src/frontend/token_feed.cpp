#include "frontend/token_feed.h"

#include "frontend/scanner.h"
#include "frontend/valued_tokens.h"
#include "parser.hpp"

namespace vornix {
namespace {

// The token that starts an element line of each block.
int elementNameOf(ProgramBlock block) {
  switch (block) {
    case ProgramBlock::Instructions:
      return INST_NAME;
    case ProgramBlock::Operations:
      return OPER_NAME;
    case ProgramBlock::Conditions:
      return COND_NAME;
  }
  return 0;
}

// Room for the tokens of the longest usual line, so that holding one never reallocates.
constexpr std::size_t kHeldRoom = 256;

}  // namespace

TokenFeed::TokenFeed(Scanner& scanner, ProgramBuilder& builder, bool shortcut)
    : scanner_(&scanner), lines_(builder), shortcut_(shortcut) {
  held_.reserve(kHeldRoom);
}

TokenFeed::TokenFeed(ScanPipeline& pipeline, ProgramBuilder& builder, bool shortcut)
    : pipeline_(&pipeline), lines_(builder), shortcut_(shortcut) {
  held_.reserve(kHeldRoom);
}

std::string TokenFeed::badCharacterMessage() const {
  return pipeline_ != nullptr ? pipeline_->badCharacterMessage() : scanner_->badCharacterMessage();
}

void TokenFeed::flushTrace() {
  if (pipeline_ != nullptr) pipeline_->flushTrace();
}

void TokenFeed::scan(LexedToken& token) {
  if (repairs_.empty()) {
    scanRaw(token);
    return;
  }
  token = scanRepaired();
}

LexedToken TokenFeed::scanRepaired() {
  while (queuedNext_ == queued_.size()) {
    queued_.clear();
    queuedNext_ = 0;
    LexedToken token;
    scanRaw(token);
    const bool end = token.code == 0 && !token.badCharacter;
    bool dropped = false;
    while (nextRepair_ < repairs_.size() && token.offset >= repairs_[nextRepair_].start) {
      const LineRepair& repair = repairs_[nextRepair_];
      if (!injectedCurrent_) {
        for (std::uint8_t i = 0; i < repair.injectedCount; ++i) {
          queued_.push_back(LexedToken{repair.injected[i], Symbol{}, repair.start, 0, false});
        }
        injectedCurrent_ = true;
      }
      if (!end && token.offset < repair.dropEnd) {
        dropped = true;
        break;
      }
      ++nextRepair_;
      injectedCurrent_ = false;
    }
    if (!dropped) queued_.push_back(token);
  }
  return queued_[queuedNext_++];
}

void TokenFeed::scanRaw(LexedToken& token) {
  if (pipeline_ != nullptr) {
    pipeline_->next(token);
    return;
  }
  token.code = scanner_->next();
  token.offset = scanner_->tokenOffset();
  token.length = scanner_->tokenLength();
  token.badCharacter = scanner_->stoppedAtBadCharacter();
  token.value = isValuedToken(token.code) ? scanner_->value() : Symbol{};
}

void TokenFeed::pullScanned(LexedToken& token) {
  try {
    scan(token);
  } catch (const ScannerFailure& failure) {
    noteFailure(token, failure);
  }
}

void TokenFeed::noteFailure(LexedToken& token, const ScannerFailure& failure) {
  failure_ = failure.what();
  token = LexedToken{};
}

bool TokenFeed::takeElementLines() {
  while (shortcut_ && openList_ && atLineStart_) {
    const int first = pull().code;
    if (first != elementNameOf(*openList_) || !lines_.read(*openList_, held_, *this)) {
      return false;
    }
    held_.clear();
    ++linesTaken_;
  }
  return true;
}

LexedToken TokenFeed::next() {
  if (heldNext_ == held_.size()) {
    held_.clear();
    heldNext_ = 0;
    if (takeElementLines()) {
      LexedToken& token = held_.emplace_back();
      try {
        scan(token);
      } catch (...) {
        held_.pop_back();
        throw;
      }
    }
  }
  if (failure_ && heldNext_ + 1 == held_.size()) {
    // Everything read before the failure has been handed over.
    throw ScannerFailure(*failure_);
  }
  const LexedToken token = held_[heldNext_++];
  atLineStart_ = token.code == ENTER;
  return token;
}

}  // namespace vornix
