#pragma once

#include <cstddef>
#include <string_view>

namespace vornix {

// How the character of a protocol position counts: bytes of UTF-8, or UTF-16 code units.
enum class PositionEncoding { Utf8, Utf16 };

std::string_view encodingName(PositionEncoding encoding);  // "utf-8", "utf-16"

// The units of `line` (no line end inside) in the encoding. A byte that is not part of
// well-formed UTF-8 is one replacement character, one unit (see firstUtf8Character).
std::size_t unitCount(std::string_view line, PositionEncoding encoding);

// The byte length of the longest start of `line` that holds at most `units` units; a count
// that falls inside a character stops before that character.
std::size_t bytesForUnits(std::string_view line, std::size_t units, PositionEncoding encoding);

}  // namespace vornix
