#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/parser_stack.h"

namespace vornix {

class ConstantTable;
class DeclarationTable;
class IMicroElementContainer;
class ParserErrorReport;
class Scanner;
struct ParserStacks;

// Everything one parse reads and writes; the parser keeps nothing outside it.
struct ParseContext {
  Scanner& scanner;
  IMicroElementContainer& container;  // takes each completed block
  const DeclarationTable& declarations;
  ConstantTable& constants;
  std::vector<std::unique_ptr<ParserErrorReport>>& failedElements;
  std::ostream& console;  // the syntax error lines
  ParserStackLimits stackLimits;
  // The text of a fatal scanner error; once set the parse winds down without a word.
  std::optional<std::string> scannerFailure;
  ParserStacks* stacks = nullptr;  // the parse's own stack storage, set by parseMicroProgram
};

}  // namespace vornix
