#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lsp/document_index.h"

namespace vornix {

// What stands at one place of a program.
struct SymbolAt {
  enum class Kind {
    Nothing,
    MicroOperation,   // a micro-operation's name, where it is defined or listed
    Instruction,      // a micro-instruction's name where it is defined
    Condition,        // a logical condition's name where it is defined
    Operand,          // a declared (or undeclared) element used in a body or a condition
    GeneralizedCall,  // a generalized operator called by a micro-operation
  };
  Kind kind = Kind::Nothing;
  std::string name;  // lower case
  TextSpan span;
};

// The name at (or just before) `offset`.
SymbolAt symbolAt(const DocumentIndex& index, std::size_t offset);

// The definitions of a micro-operation (lower-case name) in text order; the checker keeps the
// last one when a name is defined twice.
std::vector<const IndexedElement*> operationDefinitions(const DocumentIndex& index,
                                                        const std::string& name);

// The uses of one kind and name, in text order.
std::vector<const SymbolUse*> usesOf(const DocumentIndex& index, UseKind kind,
                                     const std::string& name);

}  // namespace vornix
