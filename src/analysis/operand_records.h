#pragma once

#include <cstdint>
#include <optional>

#include "analysis/program_declarations.h"
#include "common/symbol_table.h"

namespace vornix {

// One operand as written: an element name (whole, an array element, one bit or a bit range),
// a constant, or the name a generalized call calls.
enum class OperandId : std::uint32_t {};
enum class BitRangeId : std::uint32_t {};

// How much of its element an operand touches: all of it (x, x[i]), one bit (x(3), x(b)) or
// the bit range of a BitRange record (x(7-0)), numbered from kFirstRange on.
enum class OperandShape : std::uint32_t { Whole = 0, OneBit = 1 };

inline constexpr std::uint32_t kFirstRange = 2;

constexpr OperandShape rangeShape(BitRangeId range) {
  return static_cast<OperandShape>(static_cast<std::uint32_t>(range) + kFirstRange);
}

constexpr std::optional<BitRangeId> rangeOf(OperandShape shape) {
  const auto value = static_cast<std::uint32_t>(shape);
  if (value < kFirstRange) return std::nullopt;
  return static_cast<BitRangeId>(value - kFirstRange);
}

// The two bounds of x(A-B) as written, saturated at the 32-bit limits.
struct BitRange {
  std::int32_t first;
  std::int32_t second;
};

struct Operand {
  Symbol name;                // the element's name, the constant's text or the callee
  std::uint32_t offset;       // where the name starts in the program
  DeclarationId declaration;  // kUndeclared for undeclared names and generalized calls
  OperandShape shape;
};

}  // namespace vornix
