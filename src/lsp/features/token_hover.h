#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vornix {

// What the language makes of the constant or operator at one place of a program line.
struct TokenMeaning {
  std::size_t begin = 0;  // the token's columns in the line, from 0, the end exclusive
  std::size_t end = 0;
  std::string text;  // "decimal constant 5: width 1, ..."
};

// The meaning of the constant (a decimal number, x"0f", "0101") or the operator (:=, +, =, ...)
// at `column` (from 0) of `line`; std::nullopt for a name, a bit number, a blank or anything
// else.
std::optional<TokenMeaning> constantOrOperatorAt(std::string_view line, std::size_t column);

}  // namespace vornix
