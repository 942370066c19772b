#pragma once

#include <cstdint>
#include <string_view>

namespace vornix {

// The first character of a non-empty UTF-8 text: how many bytes it takes and how many UTF-16
// units it is. A byte that does not start a well-formed sequence (overlong forms, surrogates
// and values past U+10FFFF are not well formed) is one character on its own: one replacement
// character, one unit.
struct Utf8Character {
  std::uint32_t bytes = 1;
  std::uint32_t utf16Units = 1;
  bool valid = true;  // false for a byte that stands for a replacement character
};
Utf8Character firstUtf8Character(std::string_view text);

}  // namespace vornix
