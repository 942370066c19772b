#pragma once

#include <cstdint>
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
class SymbolTable;
struct ParserStacks;
struct SourceRecords;

// Everything one parse reads and writes; the parser keeps nothing outside it.
struct ParseContext {
  ParseContext(Scanner& scanner, SymbolTable& symbols, IMicroElementContainer& container,
               const DeclarationTable& declarations, ConstantTable& constants,
               std::vector<std::unique_ptr<ParserErrorReport>>& failedElements,
               std::ostream& console, SourceRecords& source, ParserStackLimits stackLimits)
      : scanner(scanner),
        symbols(symbols),
        container(container),
        declarations(declarations),
        constants(constants),
        failedElements(failedElements),
        console(console),
        source(source),
        stackLimits(stackLimits) {}

  Scanner& scanner;
  SymbolTable& symbols;               // the texts of the scanner's token values
  IMicroElementContainer& container;  // takes each completed block
  const DeclarationTable& declarations;
  ConstantTable& constants;
  std::vector<std::unique_ptr<ParserErrorReport>>& failedElements;
  std::ostream& console;  // the syntax error lines
  SourceRecords& source;  // where the syntax errors and the block headers stand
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
