#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/operand_records.h"
#include "analysis/program_records.h"
#include "common/symbol_table.h"
#include "specification/element_declaration.h"

namespace vornix {

class ProgramBuilder;
class TokenFeed;

// A token as the scanner delivered it, with everything the parser notes about it.
struct LexedToken {
  int code = 0;
  Symbol value{};  // valued tokens only
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  bool badCharacter = false;  // a 0 for a character that cannot start a token
};

// Recognises one complete, valid element line of a block (an instruction listing operations,
// an operation with an empty body, an assignment or a call, a condition ending with its line)
// token by token, and adds its records to the store in the order the parser's rules would. It
// stops at the first token that does not continue such a line, having read nothing after it.
class ElementLines {
 public:
  explicit ElementLines(ProgramBuilder& builder) : builder_(builder) {}

  // `line` holds the line's first token, the element name of `block`; more are read from
  // `source`, which appends each to it. True when the line was complete and valid: its records
  // are in the store.
  bool read(ProgramBlock block, std::vector<LexedToken>& line, TokenFeed& source);

 private:
  // An operand as matched: which tokens of the line make it.
  struct Planned {
    // BitOf: x(b); BitNumber: x(3), its bit in `first`.
    enum class Form : std::uint8_t { Element, BitOf, BitNumber, RangeOf, Constant } form;
    std::uint32_t name;           // the token of the name or of the constant's text
    std::uint32_t first, second;  // the bounds of a bit range
    ElementKind constantKind;
  };
  // A line has a target or a tested operand and at most two operands on its right side.
  static constexpr std::size_t kMostOperands = 3;

  bool instruction();
  bool operation();
  bool condition();
  // An operand that may be a constant (r_operand) or not (l_operand); the current token is its
  // first one, and the token after it is current afterwards.
  bool operand(bool constantAllowed);
  // The suffix of an element operand whose name has just been passed: [i], (N), (i), (A-B).
  bool elementSuffix(Planned& planned);
  // Right sides: `source` or `source op right`, ending the line.
  enum class Right : std::uint8_t { Plain, Math };
  std::optional<Right> rightSide();

  int current() const { return line_->back().code; }
  std::uint32_t currentIndex() const { return static_cast<std::uint32_t>(line_->size() - 1); }
  int advance();
  void plan(const Planned& planned);
  OperandId build(const Planned& planned);
  OperandId buildOperands();

  ProgramBuilder& builder_;
  std::vector<LexedToken>* line_ = nullptr;
  TokenFeed* source_ = nullptr;
  std::array<Planned, kMostOperands> operands_{};
  std::size_t planned_ = 0;  // of operands_
};

}  // namespace vornix
