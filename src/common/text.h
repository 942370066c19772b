#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornix {

// The index-th (from 0) maximal run of characters that are not in `separators`;
// empty when the text has fewer runs. nthToken("cpu.spec", ".", 0) == "cpu".
std::string nthToken(std::string_view text, std::string_view separators, std::size_t index);

// ASCII-only case changes, as the C library's tolower does in the "C" locale.
void toLowerInPlace(std::string& text);
std::string lowerCopy(std::string_view text);

// An ASCII hexadecimal digit, of either case.
constexpr bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// A directory path ending in "/": `path` as it is when it ends so, else with "/" appended
// (an empty path becomes "/").
std::string withTrailingSlash(std::string path);

}  // namespace vornix
