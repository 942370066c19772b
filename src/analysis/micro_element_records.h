#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/operand_records.h"
#include "common/id_table.h"
#include "common/symbol_table.h"

namespace vornix {

// The forms of micro-operation bodies and logical conditions. An expression's operands are
// consecutive records, in the order written.
enum class ExpressionKind : std::uint8_t {
  Assignment,       // target := source, target := !source
  MathAssignment,   // target := left op right
  GeneralizedCall,  // a body that is a single name: the callee, without declaration
  SingleOperand,    // a condition that is one operand
  Comparison,       // left cmp source, left cmp !source
  MathComparison,   // left cmp mathLeft op mathRight
};

constexpr std::size_t operandCount(ExpressionKind kind) {
  switch (kind) {
    case ExpressionKind::GeneralizedCall:
    case ExpressionKind::SingleOperand:
      return 1;
    case ExpressionKind::Assignment:
    case ExpressionKind::Comparison:
      return 2;
    default:
      return 3;
  }
}

// A plain value (it stands in the parser's union).
struct Expression {
  ExpressionKind kind;
  OperandId first;
};

enum class OperationId : std::uint32_t {};
enum class ConditionId : std::uint32_t {};
enum class InstructionId : std::uint32_t {};
enum class ListedId : std::uint32_t {};

struct MicroOperationRecord {
  Symbol name;
  std::uint32_t nameOffset;
  Expression body;
};

struct LogicalConditionRecord {
  Symbol name;
  std::uint32_t nameOffset;
  Expression condition;
};

// A micro-instruction and the operation names it lists (consecutive ListedOperation records).
// Its name is shown in upper case; the symbol holds the lower-cased text.
struct MicroInstructionRecord {
  Symbol name;
  std::uint32_t nameOffset;
  IdSpan<ListedId> listed;
};

struct ListedOperation {
  Symbol name;
  std::uint32_t offset;
};

}  // namespace vornix
