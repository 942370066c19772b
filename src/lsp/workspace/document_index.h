#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/workspace/text_span.h"
#include "report/finding.h"
#include "report/program_index.h"

namespace vornix {

// A micro-instruction, micro-operation or logical condition as written.
struct IndexedElement {
  std::string name;       // as the checker names it (Y1, y1, x1)
  std::string lowerName;  // as names are compared (y1, y1, x1)
  TextSpan span;          // the whole element, name to the end of its body
  TextSpan nameSpan;      // the name alone
};

// One of the three blocks, named by the kind of its elements (Instruction, Operation or
// Condition).
struct IndexedBlock {
  SymbolKind kind = SymbolKind::Instruction;
  TextSpan span;        // the header to the end of the block's last element
  TextSpan headerSpan;  // the header alone
  std::vector<IndexedElement> elements;
};

// A name used in a body, a condition or a micro-instruction's list: an Operation (listed by a
// micro-instruction), an Operand (a declared or undeclared element) or a GeneralizedCall (the
// bare name that makes a micro-operation a generalized operator call).
struct SymbolUse {
  SymbolKind kind = SymbolKind::Operand;
  std::string name;  // lower case, as the checker compares it
  TextSpan span;
  std::int64_t width = 0;  // the bits a declared operand's access touches; 0 otherwise
};

// What the language features need to know of one program.
struct DocumentIndex {
  std::vector<IndexedBlock> blocks;
  std::vector<SymbolUse> uses;
  // The micro-operations defined again further down, in text order: of several of one name
  // only the last is linked and checked, so these stand in no block (their spans are their
  // names').
  std::vector<IndexedElement> shadowedOperations;
  // The names of the micro-operations written without a body, lower case and sorted: they count
  // as defined, though no check sees them.
  std::vector<std::string> bodilessOperations;
};

// The result of checking one document from memory. Diagnostics need only the findings, so the
// index is built when a feature first asks for it.
struct DocumentAnalysis {
  std::vector<Finding> findings;
  std::function<DocumentIndex()> buildIndex;
  // Set when the whole program was read without a syntax error, so that an edit inside one
  // element may be checked on that element alone (see element_recheck.h).
  bool complete = false;
  // The micro-operations' names, lower case, in the order the checks visit them.
  std::vector<std::string> operationOrder;
};

}  // namespace vornix
