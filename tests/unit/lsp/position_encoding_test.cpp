/*
 * Checks how bytes of text are counted in position units, and how a unit count is turned back into
 * a byte offset, for UTF-16 and UTF-8. Bytes that are not valid UTF-8 count as one UTF-16 unit
 * each.
 */
#include "lsp/workspace/position_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace vornix {
namespace {

TEST(PositionEncoding, CountsUtf16UnitsOfValidAndInvalidText) {
  struct Case {
    std::string text;
    std::size_t units;
    const char* what;
  };
  const Case cases[] = {
      {"abc", 3, "ASCII"},
      {"\xC3\xA9", 1, "two-byte character"},
      {"\xE2\x82\xAC", 1, "three-byte character"},
      {"\xF0\x9F\x98\x80", 2, "four-byte character: a surrogate pair"},
      {"\x80", 1, "lone continuation byte"},
      {"\xE2\x82"
       "a",
       3, "three-byte character cut short, then a letter: two invalid bytes"},
      {"\xC0\x80", 2, "overlong NUL: two invalid bytes"},
      {"\xED\xA0\x80", 3, "encoded surrogate: three invalid bytes"},
      {"\xF4\x90\x80\x80", 4, "past U+10FFFF"},
      {"\xF0\x9F\x98", 3, "four-byte character cut short at the end: three invalid bytes"},
      {"\xFF"
       "a",
       2, "a byte that never starts a character"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unitCount(c.text, PositionEncoding::Utf16), c.units) << c.what;
    EXPECT_EQ(unitCount(c.text, PositionEncoding::Utf8), c.text.size()) << c.what;
  }
}

TEST(PositionEncoding, FindsTheBytesOfAUnitCountWithoutSplittingACharacter) {
  const std::string text =
      "a\xC3\xA9\xF0\x9F\x98\x80"
      "b";  // a é 😀 b
  // The é fills bytes 1 to 2 and the emoji bytes 3 to 6. Unit 3 falls between the two surrogates
  // and goes back to byte 3; 99 is cut to the length, 8.
  const std::pair<std::size_t, std::size_t> cases[] = {
      {0, 0}, {1, 1}, {2, 3}, {3, 3} /* inside the pair */, {4, 7}, {5, 8}, {99, 8}};
  for (const auto& [units, bytes] : cases) {
    EXPECT_EQ(bytesForUnits(text, units, PositionEncoding::Utf16), bytes) << units;
  }
  // UTF-8 units are plain bytes: offset 2 lies inside the é and is returned as it is.
  EXPECT_EQ(bytesForUnits(text, 2, PositionEncoding::Utf8), 2u);
  EXPECT_EQ(bytesForUnits(text, 99, PositionEncoding::Utf8), text.size());
}

}  // namespace
}  // namespace vornix
