#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "frontend/parser_stack.h"

namespace vornix {

class ProgramBuilder;
class TokenFeed;
struct ParserStacks;
struct SourceRecords;

// Everything one parse reads and writes; the parser keeps nothing outside it.
struct ParseContext {
  ParseContext(TokenFeed& feed, ProgramBuilder& builder, std::ostream& console,
               SourceRecords& source, ParserStackLimits stackLimits)
      : feed(feed), builder(builder), console(console), source(source), stackLimits(stackLimits) {}

  TokenFeed& feed;          // the tokens, some element lines already taken into the store
  ProgramBuilder& builder;  // adds the records of each rule to the store
  std::ostream& console;    // the syntax error lines
  SourceRecords& source;    // where the syntax errors and the block headers stand
  ParserStackLimits stackLimits;
  // The text of a fatal scanner error; once set the parse winds down without a word.
  std::optional<std::string> scannerFailure;
  ParserStacks* stacks = nullptr;  // the parse's own stack storage, set by parseMicroProgram
  // The last token read: where it starts, how long it is, whether it is the end of the input.
  std::uint32_t lookaheadOffset = 0;
  std::uint32_t lookaheadLength = 0;
  bool lookaheadAtEnd = false;
};

}  // namespace vornix
