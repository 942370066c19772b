#include "common/source_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/utf8.h"

namespace vornix {
namespace {

// The text with the carriage return of every CR LF dropped, as the scanner reads it.
std::string scanned(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// The text appended in pieces of `piece` bytes, so that a CR LF may be split.
SourceText inPieces(std::string_view text, std::size_t piece, SourceBytes bytes,
                    std::uint64_t heldInMemory = 0) {
  SourceText source(bytes, heldInMemory);
  for (std::size_t at = 0; at < text.size(); at += piece) source.append(text.substr(at, piece));
  return source;
}

constexpr std::string_view kText = "ab\r\ncd\n\r\nlone\rcr\r\nlast\r";

TEST(SourceText, LinesAndPositionsAreTheSameHoweverTheTextArrives) {
  const std::string plain = scanned(kText);
  for (std::size_t piece : {1, 2, 3, 64}) {
    for (SourceBytes bytes : {SourceBytes::Drop, SourceBytes::Keep}) {
      const SourceText text = inPieces(kText, piece, bytes);
      ASSERT_EQ(text.lineCount(), 5u) << piece;
      // Every scanned offset lands on the line and column counted in the scanned text.
      std::uint32_t line = 1;
      std::uint32_t column = 1;
      for (std::size_t offset = 0; offset <= plain.size(); ++offset) {
        TextPosition position = text.position(offset);
        EXPECT_EQ(position.line, line) << piece << " at " << offset;
        EXPECT_EQ(position.column, column) << piece << " at " << offset;
        if (offset < plain.size() && plain[offset] == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
      EXPECT_EQ(text.endOfLine(1).column, 3u);
      EXPECT_EQ(text.endOfLine(4).column, 8u);  // "lone\rcr": a lone CR is part of its line
      EXPECT_EQ(text.endOfText().line, 5u);
      EXPECT_EQ(text.endOfText().column, 6u);
    }
  }
}

TEST(SourceText, KeptBytesGiveLinesWithoutLineEndsAndOffsetsInTheBytes) {
  for (std::size_t piece : {1, 3, 64}) {
    const SourceText text = inPieces(kText, piece, SourceBytes::Keep);
    EXPECT_EQ(text.bytes(), kText);
    const std::string_view lines[] = {"ab", "cd", "", "lone\rcr", "last\r"};
    for (std::uint32_t n = 1; n <= 5; ++n) EXPECT_EQ(text.line(n), lines[n - 1]) << n;
    EXPECT_EQ(text.line(0), "");
    EXPECT_EQ(text.line(6), "");
    // line, byte column -> offset in the bytes as read
    const std::tuple<std::uint32_t, std::uint32_t, std::uint64_t> offsets[] = {
        {1, 1, 0},  {1, 3, 2},  {1, 9, 2},  {2, 2, 5}, {3, 1, 7},
        {4, 5, 13}, {5, 1, 18}, {5, 6, 23}, {0, 2, 1}, {9, 1, kText.size()}};
    for (const auto& [line, column, offset] : offsets) {
      EXPECT_EQ(text.offsetOf(line, column), offset) << piece << ": " << line << ":" << column;
    }
  }
  SourceText dropped = inPieces(kText, 4, SourceBytes::Drop);
  EXPECT_FALSE(dropped.keepsBytes());
  EXPECT_EQ(dropped.line(1), std::nullopt);
  EXPECT_EQ(dropped.bytes(), "");
}

TEST(SourceText, ColumnsInCodePointsAndUtf16Units) {
  // "é" 2 bytes, "€" 3, U+1F600 4 (two UTF-16 units), then a lone continuation byte, a cut
  // sequence and an overlong form: each of their bytes is one replacement character.
  const SourceText text =
      SourceText::of("y1: \xC3\xA9t\xE2\x82\xAC\xF0\x9F\x98\x80 := a\r\n\x80x\xE2\x82y\xC0\x80z\n");
  struct Case {
    std::uint32_t line, bytes, points, units;
  };
  const Case cases[] = {
      {1, 0, 0, 0},  {1, 1, 1, 1},   {1, 5, 5, 5},    {1, 7, 6, 6},    {1, 8, 7, 7},
      {1, 11, 8, 8}, {1, 15, 9, 10}, {1, 20, 14, 15}, {1, 40, 34, 35}, {2, 2, 2, 2},
      {2, 3, 3, 3},  {2, 5, 5, 5},   {2, 6, 6, 6},    {2, 8, 8, 8},    {9, 4, 4, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.column(c.line, c.bytes, ColumnUnit::CodePoint), c.points)
        << c.line << ":" << c.bytes;
    EXPECT_EQ(text.column(c.line, c.bytes, ColumnUnit::Utf16), c.units) << c.line << ":" << c.bytes;
    EXPECT_EQ(text.column(c.line, c.bytes, ColumnUnit::Byte), c.bytes);
  }
  // A byte inside a character counts as that character.
  EXPECT_EQ(text.column(1, 6, ColumnUnit::CodePoint), 6u);
  // Back from units to bytes: inside a character gives its first byte, past the end the end.
  const std::tuple<std::uint32_t, ColumnUnit, std::uint32_t, std::uint32_t> back[] = {
      {1, ColumnUnit::Utf16, 9, 11},     {1, ColumnUnit::Utf16, 10, 15},
      {1, ColumnUnit::Utf16, 11, 16},    {1, ColumnUnit::CodePoint, 8, 11},
      {1, ColumnUnit::CodePoint, 9, 15}, {1, ColumnUnit::Byte, 99, 20},
      {2, ColumnUnit::Utf16, 4, 4},      {2, ColumnUnit::Utf16, 99, 9},
  };
  for (const auto& [line, unit, column, bytes] : back) {
    EXPECT_EQ(text.byteColumn(line, column, unit), bytes) << line << ":" << column;
  }
}

// A text of many pages of the line index, with empty lines and a line longer than a page.
// Long texts: lines of every short length, lines over several pages of the index, and starts
// on a page's first offset and on its last.
TEST(SourceText, PositionsInALongTextAreThoseCountedByteByByte) {
  std::string mixed;
  for (int line = 0; line < 3000; ++line) mixed += std::string(line % 23, 'a') + '\n';
  mixed += std::string(10000, 'b') + "\n\n\nc";
  const std::string edges = std::string(4095, 'x') + "\n" + std::string(4095, 'y') + "\n\n" +
                            std::string(9000, 'z') + "\n" + std::string(4093, 'w') + "\n";
  for (const std::string& text : {mixed, edges}) {
    for (std::size_t piece : {1000, 4096, 70000}) {
      const SourceText source = inPieces(text, piece, SourceBytes::Keep);
      std::uint32_t line = 1;
      std::uint32_t column = 1;
      std::size_t lineStart = 0;
      for (std::size_t offset = 0; offset <= text.size(); ++offset) {
        const TextPosition at = source.position(offset);
        ASSERT_EQ(at.line, line) << piece << ": " << offset;
        ASSERT_EQ(at.column, column) << piece << ": " << offset;
        if (offset < text.size() && text[offset] == '\n') {
          ASSERT_EQ(source.line(line), text.substr(lineStart, offset - lineStart)) << line;
          ASSERT_EQ(source.endOfLine(line).column, column) << line;
          ++line;
          column = 1;
          lineStart = offset + 1;
        } else {
          ++column;
        }
      }
      EXPECT_EQ(source.lineCount(), line);
    }
  }
}

// Set aside, the bytes are out of memory but read back whole, and the columns of every line,
// ASCII or not, are those the kept bytes give, however the text arrives (a piece may end inside
// a character or between a CR and its LF) and wherever it leaves memory: from the first byte,
// after some lines, or not at all for a text within the bytes held in memory.
TEST(SourceText, BytesSetAsideGiveTheKeptBytesColumnsAndAreReadBackWhole) {
  const std::string text =
      "ascii only\r\ny1: \xC3\xA9t\xE2\x82\xAC := a\r\n\nplain\n\x80x\xE2\x82y\nlast "
      "\xF0\x9F\x98\x80";
  const SourceText kept = SourceText::of(text);
  for (const auto& [piece, held] : std::vector<std::pair<std::size_t, std::uint64_t>>{
           {1, 0}, {2, 0}, {5, 0}, {4096, 0}, {1, 20}, {1, 32}, {5, 34}, {3, 4096}, {4096, 4096}}) {
    const SourceText aside = inPieces(text, piece, SourceBytes::SetAside, held);
    const bool inMemory = held >= text.size();
    EXPECT_EQ(aside.keepsBytes(), inMemory) << piece << " " << held;
    EXPECT_EQ(aside.line(2).has_value(), inMemory);
    std::string storage;
    EXPECT_EQ(aside.bytesRead(storage), std::optional<std::string_view>(text)) << piece;
    ASSERT_EQ(aside.lineCount(), kept.lineCount());
    for (std::uint32_t line = 0; line <= kept.lineCount() + 1; ++line) {
      for (std::uint32_t column = 0; column < 20; ++column) {
        for (ColumnUnit unit : {ColumnUnit::CodePoint, ColumnUnit::Utf16}) {
          EXPECT_EQ(aside.column(line, column, unit), kept.column(line, column, unit))
              << piece << ": " << line << ":" << column;
        }
      }
    }
  }
  std::string storage;
  EXPECT_EQ(inPieces(text, 3, SourceBytes::Drop).bytesRead(storage), "");
  EXPECT_EQ(kept.bytesRead(storage), std::optional<std::string_view>(text));
}

// A text that only counts its findings holds neither its bytes nor its lines, whatever the room
// it would be given, and the line index made again from the bytes read back is the one a text
// read with its index would have had.
TEST(SourceText, BytesOnlySetAsideComeBackWholeAndIndexAnew) {
  const std::string text = std::string(kText) + "\nmore\r\n\n";
  const SourceText kept = SourceText::of(text);
  for (std::size_t piece : {1, 3, 4096}) {
    const SourceText aside = inPieces(text, piece, SourceBytes::AsideOnly, 4096);
    EXPECT_FALSE(aside.indexed());
    EXPECT_FALSE(aside.keepsBytes()) << piece;
    EXPECT_EQ(aside.lineCount(), 1u);
    std::string storage;
    const std::optional<std::string_view> bytes = aside.bytesRead(storage);
    ASSERT_EQ(bytes, std::optional<std::string_view>(text)) << piece;
    const SourceText index = SourceText::indexOf(*bytes);
    EXPECT_TRUE(index.indexed());
    ASSERT_EQ(index.lineCount(), kept.lineCount());
    for (std::uint64_t offset = 0; offset <= scanned(text).size(); ++offset) {
      EXPECT_EQ(index.position(offset).line, kept.position(offset).line) << offset;
      EXPECT_EQ(index.position(offset).column, kept.position(offset).column) << offset;
    }
  }
}

TEST(Utf8, OneCharacterPerWellFormedSequenceAndPerOtherByte) {
  struct Case {
    std::string_view text;
    Utf8Character first;
  };
  const Case cases[] = {
      {"a", {1, 1, true}},
      {"\xC3\xA9", {2, 1, true}},
      {"\xE2\x82\xAC", {3, 1, true}},
      {"\xF0\x9F\x98\x80", {4, 2, true}},
      {"\x80", {1, 1, false}},
      {"\xC3", {1, 1, false}},
      {"\xE2\x82", {1, 1, false}},
      {"\xE2\x82y", {1, 1, false}},
      {"\xC0\x80", {1, 1, false}},          // overlong
      {"\xED\xA0\x80", {1, 1, false}},      // a surrogate
      {"\xF4\x90\x80\x80", {1, 1, false}},  // past U+10FFFF
      {"\xFF", {1, 1, false}},
  };
  for (const Case& c : cases) {
    Utf8Character got = firstUtf8Character(c.text);
    EXPECT_EQ(got.bytes, c.first.bytes) << testing::PrintToString(std::string(c.text));
    EXPECT_EQ(got.utf16Units, c.first.utf16Units);
    EXPECT_EQ(got.valid, c.first.valid);
  }
}

}  // namespace
}  // namespace vornix
