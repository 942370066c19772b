/*
 * Checks the line table of a document, the conversion between byte offsets and line and character
 * positions, and edits by byte range. Positions and bounds outside the text are clamped, not
 * refused.
 */
#include "lsp/workspace/text_document.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace vornix {
namespace {

constexpr auto kUtf16 = PositionEncoding::Utf16;
constexpr auto kUtf8 = PositionEncoding::Utf8;

TEST(TextDocument, CountsLinesEndedByLfCrLfAndLoneCr) {
  // Each list holds the byte offsets where lines start. CR LF ends one line but LF CR ends two,
  // and a final line end opens an empty last line.
  const std::pair<const char*, std::vector<std::size_t>> cases[] = {
      {"", {0}},
      {"a", {0}},
      {"a\n", {0, 2}},
      {"a\r\nb", {0, 3}},
      {"a\rb\r", {0, 2, 4}},
      {"\r\n\r\n", {0, 2, 4}},
      {"\n\r", {0, 1, 2}},
  };
  for (const auto& [text, starts] : cases) {
    EXPECT_EQ(TextDocument(text).lineStarts(), starts) << text;
  }
}

TEST(TextDocument, ConvertsPositionsInBothEncodings) {
  // Line 0: "y1: a := é😀b", line 1: "x".
  TextDocument document(
      "y1: a := \xC3\xA9\xF0\x9F\x98\x80"
      "b\r\nx");
  struct Case {
    Position position;
    PositionEncoding encoding;
    std::size_t offset;
  };
  // In bytes, é starts at 9, the emoji at 11, b at 15, CR at 16 and x at 18. In UTF-16 units, b is
  // at 12 and the line ends at 13, so character 99 stops before the CR.
  const Case cases[] = {
      {{0, 9}, kUtf16, 9},
      {{0, 10}, kUtf16, 11},
      {{0, 12}, kUtf16, 15},
      {{0, 13}, kUtf16, 16},
      {{0, 99}, kUtf16, 16} /* past the end of the line */,
      {{1, 0}, kUtf16, 18},
      {{1, 1}, kUtf16, 19},
      {{7, 0}, kUtf16, 19} /* past the last line */,
      {{0, 11}, kUtf8, 11},
      {{0, 16}, kUtf8, 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(document.offsetAt(c.position, c.encoding), c.offset)
        << c.position.line << ":" << c.position.character;
  }
  const std::pair<std::size_t, Position> back[] = {
      {11, {0, 10}}, {13, {0, 12}} /* inside the emoji: past it */,
      {16, {0, 13}}, {17, {0, 13}} /* between CR and LF */,
      {18, {1, 0}},  {500, {1, 1}}};
  for (const auto& [offset, position] : back) {
    EXPECT_EQ(document.positionAt(offset, kUtf16), position) << offset;
  }
  // In UTF-8 the offset inside the emoji is not moved.
  EXPECT_EQ(document.positionAt(13, kUtf8), (Position{0, 13}));
}

// The fixed seed makes a failure repeatable with the same standard library.
TEST(TextDocument, KeepsLineStartsRightThroughRandomEdits) {
  // Edits that join and split CR LF pairs, insert and remove line ends, at random places.
  std::mt19937 random(20240611);
  const char* pieces[] = {"", "\r", "\n", "\r\n", "ab", "\n\r", "y1: a := b\n", "\xC3\xA9"};
  TextDocument document("Micro Instructions:\r\nY1 = y1\n\nMicro Operations:\ry1: a := b\n");
  for (int edit = 0; edit < 3000; ++edit) {
    std::size_t size = document.text().size();
    std::size_t begin = std::uniform_int_distribution<std::size_t>(0, size)(random);
    std::size_t end =
        std::min(size, begin + std::uniform_int_distribution<std::size_t>(0, 4)(random));
    // The upper bound 7 must remain the last index of pieces.
    const char* piece = pieces[std::uniform_int_distribution<std::size_t>(0, 7)(random)];
    document.replace(begin, end, piece);
    // A document built afresh from the same text gives the expected table. ASSERT stops at the
    // first wrong edit, as later ones would start from a damaged state.
    ASSERT_EQ(document.lineStarts(), TextDocument(document.text()).lineStarts())
        << "after edit " << edit;
  }
}

TEST(TextDocument, ClampsAndOrdersReplacementBounds) {
  TextDocument document("abc");
  document.replace(2, 1, "X");  // reversed: replaces "b"
  EXPECT_EQ(document.text(), "aXc");
  // Both bounds are cut to the length, 3, so this appends.
  document.replace(10, 20, "\n");
  EXPECT_EQ(document.text(), "aXc\n");
  EXPECT_EQ(document.lineCount(), 2u);
}

}  // namespace
}  // namespace vornix
