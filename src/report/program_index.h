#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/finding.h"

namespace vornix {

class ReportBuilder;

enum class SymbolKind : std::uint8_t { Instruction, Operation, Condition };

enum class ReferenceKind : std::uint8_t {
  Operation,        // a micro-operation name in a micro-instruction's list
  Element,          // an operand: a declared element, a constant or an undeclared name
  GeneralizedCall,  // a micro-operation body that names a generalized operator
};

// Where the named things of a checked program stand, for editors: its micro-elements and every
// use of a name, each in text order.
struct ProgramIndex {
  struct Symbol {
    SymbolKind kind;
    std::string name;       // "Y1", "y3", "x2"
    SourceRange nameRange;  // the name
    SourceRange lineRange;  // from the name to the end of its line
  };
  struct Reference {
    ReferenceKind kind;
    std::string name;       // as the checker sees it (lower case)
    SourceRange range;      // the name as written
    std::string owner;      // the micro-element it stands in
    bool declared = false;  // an element with a declaration (constants included)
    bool constant = false;  // a decimal, hex or binary constant
  };
  std::optional<SourceRange> instructionsHeader;
  std::optional<SourceRange> operationsHeader;
  std::optional<SourceRange> conditionsHeader;
  std::vector<Symbol> symbols;
  std::vector<Reference> references;
};

ProgramIndex buildProgramIndex(const ReportBuilder& store);

}  // namespace vornix
