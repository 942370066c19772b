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

// How much of its element an operand touches: all of it (x, x[i]), one bit named by a name
// (x(b)) or the bit range of a BitRange record (x(7-0), and x(3) as the range 3-3). A plain value
// of 32 bits (it stands in the parser's union).
class OperandShape {
 public:
  static const OperandShape Whole;
  static const OperandShape OneBit;

  OperandShape() = default;
  static constexpr OperandShape range(BitRangeId range) {
    return OperandShape(static_cast<std::uint32_t>(range) + kFirstRange);
  }

  // The bit range, for a shape made by range().
  constexpr std::optional<BitRangeId> bitRange() const {
    if (value_ < kFirstRange) return std::nullopt;
    return static_cast<BitRangeId>(value_ - kFirstRange);
  }

  friend constexpr bool operator==(OperandShape, OperandShape) = default;

 private:
  static constexpr std::uint32_t kWhole = 0;
  static constexpr std::uint32_t kOneBit = 1;
  static constexpr std::uint32_t kFirstRange = 2;  // ranges are numbered from here on

  constexpr explicit OperandShape(std::uint32_t value) : value_(value) {}

  std::uint32_t value_;
};

inline constexpr OperandShape OperandShape::Whole{kWhole};
inline constexpr OperandShape OperandShape::OneBit{kOneBit};

// The two bounds of x(A-B) as written, saturated at the 32-bit limits, or the bit of x(N) as
// both bounds; where the bounds stand in the program, from the first digit to past the last.
struct BitRange {
  std::int32_t first;
  std::int32_t second;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool oneBit = false;
};

// What an operand names beyond its text: the declaration of its element (none() for undeclared
// names and generalized calls) and how much of it it touches.
struct OperandForm {
  DeclarationId declaration;
  OperandShape shape;
};

enum class OperandFormId : std::uint32_t {};

// An operand's form in 32 bits: most operands use their element whole and hold the declaration
// itself; one bit or a bit range holds the id of an OperandForm record, marked by the top bit
// (declaration ids stay below it: the program's 32-bit offsets leave no room for 2^31 of them).
class OperandDetail {
 public:
  OperandDetail() = default;
  static constexpr OperandDetail whole(DeclarationId declaration) {
    return OperandDetail(static_cast<std::uint32_t>(declaration));
  }
  static constexpr OperandDetail shaped(OperandFormId form) {
    return OperandDetail(static_cast<std::uint32_t>(form) | kShaped);
  }

  // True for a whole use, which holds its declaration; else the id of its form record.
  constexpr bool isWhole() const { return value_ < kShaped || value_ == kNone; }
  constexpr DeclarationId declaration() const { return static_cast<DeclarationId>(value_); }
  constexpr OperandFormId form() const { return static_cast<OperandFormId>(value_ & ~kShaped); }

 private:
  static constexpr std::uint32_t kShaped = std::uint32_t{1} << 31;
  static constexpr std::uint32_t kNone = UINT32_MAX;  // none() declaration, whole

  constexpr explicit OperandDetail(std::uint32_t value) : value_(value) {}

  std::uint32_t value_;
};

struct Operand {
  Symbol name;           // the element's name, the constant's text or the callee
  std::uint32_t offset;  // where the name starts in the program
  OperandDetail detail;  // see ProgramRecords::formOf
};

}  // namespace vornix
