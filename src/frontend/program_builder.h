#pragma once

#include <cstdint>

#include "analysis/micro_element_records.h"
#include "analysis/operand_records.h"
#include "analysis/program_records.h"
#include "common/symbol_table.h"
#include "specification/element_declaration.h"

namespace vornix {

class ReportBuilder;

// A valued token: its lower-cased text and where it starts in the scanned text. A plain value
// (it stands in the parser's union).
struct TokenValue {
  Symbol symbol;
  std::uint32_t offset;
};

// What the parser's actions add to the store, one call per rule. Records are appended as their
// rules reduce, so the operands of an expression are consecutive and in the order written.
class ProgramBuilder {
 public:
  explicit ProgramBuilder(ReportBuilder& store) : store_(store) {}

  // An operand naming an element, looked up among the declarations.
  OperandId element(TokenValue name, OperandShape shape);
  // The shape of x(A-B) from its two NUM tokens.
  OperandShape bitRange(TokenValue first, TokenValue second);
  // The shape of x(N) from its NUM token: the range N-N.
  OperandShape bitNumber(TokenValue bit);
  OperandId constant(TokenValue text, ElementKind kind);
  // The name a body that is a single name calls; never looked up.
  OperandId callee(TokenValue name);

  // The first operation name of an instruction's list, then each further one.
  ListedId listOperation(TokenValue name);
  void addInstruction(TokenValue name, ListedId firstListed);
  void addOperation(TokenValue name, Expression body);
  void addCondition(TokenValue name, Expression condition);
  // A micro-operation or logical condition whose line failed to parse.
  void addFailedElement(TokenValue name);
  // A micro-operation "y3:" without a body: no record, but the name is defined.
  void addEmptyOperation(TokenValue name);
  void keep(ProgramBlock block);

 private:
  // The value of a NUM token.
  std::int32_t value(TokenValue number) const;

  ReportBuilder& store_;
};

}  // namespace vornix
