#include "analysis/accesses.h"

#include "analysis/program_declarations.h"
#include "analysis/program_records.h"

namespace vornix {

RecordedAccesses recordedAccesses(const ProgramRecords& records,
                                  const ProgramDeclarations& declarations, Expression expression) {
  RecordedAccesses accesses;
  auto at = [&](std::size_t position) { return records.operand(expression, position); };
  auto add = [&](std::size_t position, AccessKind kind) {
    const OperandId operand = at(position);
    if (records.declarationOf(operand) != none<DeclarationId>()) accesses.add(operand, kind);
  };
  switch (expression.kind) {
    case ExpressionKind::Assignment:
      add(0, AccessKind::Write);
      add(1, AccessKind::Read);
      break;
    case ExpressionKind::MathAssignment:
      add(0, AccessKind::Write);
      if (isIncrement(records, declarations, at(0), at(1), at(2))) break;
      add(1, AccessKind::Read);
      add(2, AccessKind::Read);
      break;
    case ExpressionKind::GeneralizedCall:
      accesses.add(expression.first, AccessKind::GeneralizedCall);
      break;
    case ExpressionKind::SingleOperand:
      add(0, AccessKind::Read);
      break;
    case ExpressionKind::Comparison:
      add(0, AccessKind::Read);
      add(1, AccessKind::Read);
      break;
    case ExpressionKind::MathComparison:
      // The math operation's records come before the comparison's own.
      add(1, AccessKind::Read);
      add(2, AccessKind::Read);
      add(0, AccessKind::Read);
      break;
  }
  return accesses;
}

bool isIncrement(const ProgramRecords& records, const ProgramDeclarations& declarations,
                 OperandId target, OperandId left, OperandId right) {
  const DeclarationId written = records.declarationOf(target);
  if (written != records.declarationOf(left)) return false;
  const DeclarationId step = records.declarationOf(right);
  return declarations.isConstant(step) && declarations[step].name == declarations.oneText();
}

std::int64_t accessWidth(const ProgramRecords& records, const ProgramDeclarations& declarations,
                         OperandId operand) {
  const OperandForm access = records.formOf(operand);
  if (auto range = access.shape.bitRange()) {
    const BitRange& bits = records.bitRanges[*range];
    const std::int64_t span = std::int64_t{bits.first} - bits.second;
    return (span < 0 ? -span : span) + 1;
  }
  if (access.shape == OperandShape::OneBit) return 1;
  return declarations[access.declaration].width;
}

}  // namespace vornix
