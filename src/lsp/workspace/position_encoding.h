#pragma once

#include <cstddef>
#include <string_view>

namespace vornix {

// How the character of a protocol position counts: bytes of UTF-8, or UTF-16 code units.
enum class PositionEncoding { Utf8, Utf16 };

std::string_view encodingName(PositionEncoding encoding);  // "utf-8", "utf-16"

// The first character of non-empty `text`: how many bytes it takes and how many UTF-16 units
// it is. Bytes that do not form valid UTF-8 are grouped as a decoder that replaces them groups
// them: each maximal invalid stretch (at most one lead byte and its fitting continuation
// bytes) becomes one replacement character, one unit.
struct CharacterSpan {
  std::size_t bytes = 1;
  std::size_t utf16Units = 1;
  bool valid = true;  // false for a replaced stretch
};
CharacterSpan firstCharacter(std::string_view text);

// The units of `text` in the encoding.
std::size_t unitCount(std::string_view text, PositionEncoding encoding);

// The byte length of the longest start of `text` that holds at most `units` units; a count
// that falls inside a character stops before that character.
std::size_t bytesForUnits(std::string_view text, std::size_t units, PositionEncoding encoding);

}  // namespace vornix
