#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "analysis/micro_element_records.h"
#include "common/symbol_table.h"

namespace vornix {

class ProgramDeclarations;
class ProgramRecords;
struct ReportRecords;

// How an expression uses one of its operands.
enum class AccessKind : std::uint8_t { Read, Write, GeneralizedCall };

struct RecordedAccess {
  OperandId operand;
  AccessKind kind;
};

// The accesses the checks record for one expression (every declared operand in its role, the
// callee of a generalized call; an increment records its target only), in the order in which
// the generalized-call and port walk visits them.
class RecordedAccesses {
 public:
  const RecordedAccess* begin() const { return items_.data(); }
  const RecordedAccess* end() const { return items_.data() + count_; }
  void add(OperandId operand, AccessKind kind) { items_[count_++] = {operand, kind}; }

 private:
  std::array<RecordedAccess, 3> items_{};
  std::size_t count_ = 0;
};

// The element checks of micro-operation bodies and logical conditions: each files its
// unrecognized names and access width mismatches in the store's report lists, in the order
// they are found.
class ExpressionChecks {
 public:
  ExpressionChecks(const ProgramRecords& records, const ProgramDeclarations& declarations,
                   ReportRecords& reports)
      : records_(records), declarations_(declarations), reports_(reports) {}

  void check(Symbol element, Expression expression);
  RecordedAccesses recordedAccesses(Expression expression) const;

 private:
  void checkAssignment(Symbol element, OperandId target, OperandId source);
  void checkMathAssignment(Symbol element, OperandId target, OperandId left, OperandId right);
  void checkComparison(Symbol element, OperandId left, OperandId source);
  void checkMathComparison(Symbol element, OperandId left, OperandId mathLeft, OperandId mathRight);
  // left op right against `side`: the operands' names and widths, then `side` against the
  // result's width.
  void checkMath(Symbol element, OperandId side, OperandId left, OperandId right);
  // x := x + 1 (the same declaration on both sides, or none on both, and the constant 1).
  bool isIncrement(OperandId target, OperandId left, OperandId right) const;
  void nameOf(Symbol element, OperandId operand);
  void mismatch(Symbol element, OperandId first, OperandId second, bool warning,
                bool againstResult);
  bool declared(OperandId operand) const;
  std::int64_t width(OperandId operand) const;

  const ProgramRecords& records_;
  const ProgramDeclarations& declarations_;
  ReportRecords& reports_;
};

// The number of bits an operand touches: a bit range its span, one bit 1, otherwise the
// declared width. Only for operands with a declaration.
std::int64_t accessWidth(const ProgramRecords& records, const ProgramDeclarations& declarations,
                         OperandId operand);

}  // namespace vornix
