#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/finding.h"

namespace vornix {

class ReportBuilder;

// What a name in a program stands for. A micro-element is an Instruction, an Operation or a
// Condition; a use of a name is an Operation (listed by a micro-instruction), an Operand or a
// GeneralizedCall.
enum class SymbolKind : std::uint8_t {
  Instruction,      // a micro-instruction
  Operation,        // a micro-operation, where defined or in a micro-instruction's list
  Condition,        // a logical condition
  Operand,          // an operand: a declared element, a constant or an undeclared name
  GeneralizedCall,  // a micro-operation body that names a generalized operator
};

// Where the named things of a checked program stand, for editors: its micro-elements and every
// use of a name, each in text order.
struct ProgramIndex {
  struct Symbol {
    SymbolKind kind;        // Instruction, Operation or Condition
    std::string name;       // "Y1", "y3", "x2"
    SourceRange nameRange;  // the name
    SourceRange lineRange;  // from the name to the end of its line
  };
  struct Reference {
    SymbolKind kind;         // Operation, Operand or GeneralizedCall
    std::string name;        // as the checker sees it (lower case)
    SourceRange range;       // the name as written
    std::string owner;       // the micro-element it stands in
    bool declared = false;   // an element with a declaration (constants included)
    bool constant = false;   // a decimal, hex or binary constant
    std::int64_t width = 0;  // the bits a declared operand's access touches; 0 otherwise
  };
  std::optional<SourceRange> instructionsHeader;
  std::optional<SourceRange> operationsHeader;
  std::optional<SourceRange> conditionsHeader;
  std::vector<Symbol> symbols;
  std::vector<Reference> references;
};

ProgramIndex buildProgramIndex(const ReportBuilder& store);

}  // namespace vornix
