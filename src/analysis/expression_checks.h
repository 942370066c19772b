#pragma once

#include <cstdint>

#include "analysis/micro_element_records.h"
#include "common/symbol_table.h"

namespace vornix {

class ProgramDeclarations;
class ProgramRecords;
struct ReportRecords;

// The element checks of micro-operation bodies and logical conditions: each files its
// unrecognized names and access width mismatches in the store's report lists, in the order
// they are found.
class ExpressionChecks {
 public:
  ExpressionChecks(const ProgramRecords& records, const ProgramDeclarations& declarations,
                   ReportRecords& reports)
      : records_(records), declarations_(declarations), reports_(reports) {}

  void check(Symbol element, Expression expression);

 private:
  void checkAssignment(Symbol element, OperandId target, OperandId source);
  void checkMathAssignment(Symbol element, OperandId target, OperandId left, OperandId right);
  void checkComparison(Symbol element, OperandId left, OperandId source);
  void checkMathComparison(Symbol element, OperandId left, OperandId mathLeft, OperandId mathRight);
  // left op right against `side`: the operands' names and widths, then `side` against the
  // result's width.
  void checkMath(Symbol element, OperandId side, OperandId left, OperandId right);
  void nameOf(Symbol element, OperandId operand);
  void mismatch(Symbol element, OperandId first, OperandId second, bool warning,
                bool againstResult);
  bool declared(OperandId operand) const;
  std::int64_t width(OperandId operand) const;

  const ProgramRecords& records_;
  const ProgramDeclarations& declarations_;
  ReportRecords& reports_;
};

}  // namespace vornix
