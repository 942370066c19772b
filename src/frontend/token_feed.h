#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/program_records.h"
#include "common/symbol_table.h"
#include "frontend/element_lines.h"
#include "frontend/line_repair.h"
#include "frontend/scan_pipeline.h"
#include "frontend/scanner_failure.h"

namespace vornix {

class ProgramBuilder;
class Scanner;

// The tokens the parser reads. Each comes straight from the scanner, except while the list of a
// block is open (the parser has taken at least one element of the block and not yet the block
// itself) and no syntax error has been reported: then a line that starts with the block's element
// name is read here first (ElementLines). A complete, valid element line goes into the store as
// the parser's rules would put it and the parser never sees it; a line that turns out otherwise
// is handed to the parser token by token from its first one, and since nothing past the token at
// which it stopped matching has been read, the parser goes on exactly as if it had read the line
// itself: the same messages at the same places of the console, the same recovery.
class TokenFeed {
 public:
  // `shortcut` false: every token goes to the parser. The tokens come from a scan on this
  // thread or from one ahead of the parse on a thread of its own.
  TokenFeed(Scanner& scanner, ProgramBuilder& builder, bool shortcut);
  TokenFeed(ScanPipeline& pipeline, ProgramBuilder& builder, bool shortcut);

  // The next token for the parser. Throws ScannerFailure when the scanner fails fatally.
  LexedToken next();

  // What the parser did: took an element of `block`, took a whole block, reported a syntax
  // error (after which every token goes to the parser).
  void elementParsed(ProgramBlock block) { openList_ = block; }
  void blockParsed() { openList_.reset(); }
  void syntaxErrorReported() { shortcut_ = false; }

  // Recovery: the repairs, in order of their starts and not overlapping, applied to the
  // scanner's tokens from here on. Without any the tokens pass as they are.
  void useRepairs(std::span<const LineRepair> repairs) { repairs_ = repairs; }

  // How many element lines went into the store without the parser.
  std::size_t linesTaken() const { return linesTaken_; }

  // The console line of the character that cannot start a token at which the scan stopped.
  std::string badCharacterMessage() const;
  // Puts the trace of every token read so far on the console: the parse calls it before it
  // writes a line of its own.
  void flushTrace();

 private:
  friend class ElementLines;

  // Reads one more token of the line being matched and appends it to the line; returns it.
  // Inline: ElementLines takes nearly every token of a program through here.
  const LexedToken& pull() {
    LexedToken& token = held_.emplace_back();
    if (pipeline_ == nullptr || !repairs_.empty()) {
      pullScanned(token);
      return token;
    }
    try {
      pipeline_->next(token);
    } catch (const ScannerFailure& failure) {
      noteFailure(token, failure);
    }
    return token;
  }
  void pullScanned(LexedToken& token);
  // A token that could not be read stands in the line as one that matches nothing.
  void noteFailure(LexedToken& token, const ScannerFailure& failure);
  // The scans write straight into the token they are given (one copy less per token).
  void scan(LexedToken& token);
  LexedToken scanRepaired();
  void scanRaw(LexedToken& token);
  // Takes every complete element line from here on; false when a line must go to the parser.
  bool takeElementLines();

  Scanner* scanner_ = nullptr;
  ScanPipeline* pipeline_ = nullptr;
  ElementLines lines_;
  bool shortcut_;
  std::optional<ProgramBlock> openList_;
  bool atLineStart_ = false;
  std::vector<LexedToken> held_;  // a line that goes to the parser, from heldNext_ on
  std::size_t heldNext_ = 0;
  std::optional<std::string> failure_;  // a scanner failure met while matching
  std::size_t linesTaken_ = 0;
  std::span<const LineRepair> repairs_;
  std::size_t nextRepair_ = 0;
  bool injectedCurrent_ = false;    // the tokens of repairs_[nextRepair_] have been queued
  std::vector<LexedToken> queued_;  // injected tokens and the scanner's token after them
  std::size_t queuedNext_ = 0;
};

}  // namespace vornix
