#pragma once

// The access model: which declared elements an expression reads, writes or calls, and how many
// bits each access touches. The element checks, the generalized-call and port walk, the race
// finder and the report texts share it.

#include <array>
#include <cstddef>
#include <cstdint>

#include "analysis/micro_element_records.h"

namespace vornix {

class ProgramDeclarations;
class ProgramRecords;

// How an expression uses one of its operands.
enum class AccessKind : std::uint8_t { Read, Write, GeneralizedCall };

struct RecordedAccess {
  OperandId operand;
  AccessKind kind;
};

// The accesses of one expression (every declared operand in its role, the callee of a
// generalized call; an increment records its target only), in the order in which the
// generalized-call and port walk visits them.
class RecordedAccesses {
 public:
  const RecordedAccess* begin() const { return items_.data(); }
  const RecordedAccess* end() const { return items_.data() + count_; }
  void add(OperandId operand, AccessKind kind) { items_[count_++] = {operand, kind}; }

 private:
  std::array<RecordedAccess, 3> items_{};
  std::size_t count_ = 0;
};

RecordedAccesses recordedAccesses(const ProgramRecords& records,
                                  const ProgramDeclarations& declarations, Expression expression);

// x := x + 1: the same declaration on both sides (or none on both) and the constant 1.
bool isIncrement(const ProgramRecords& records, const ProgramDeclarations& declarations,
                 OperandId target, OperandId left, OperandId right);

// The number of bits an operand touches: a bit range its span, one bit 1, otherwise the
// declared width. Only for operands with a declaration.
std::int64_t accessWidth(const ProgramRecords& records, const ProgramDeclarations& declarations,
                         OperandId operand);

}  // namespace vornix
