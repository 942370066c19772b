#include "lsp/workspace/text_span.h"

#include <gtest/gtest.h>

#include "common/source_text.h"

namespace vornix {
namespace {

TEST(TextSpan, MapsCheckerLinesAndColumnsToOffsets) {
  // Lines end at LF only: the lone CR is a character of line 2.
  const std::string_view text = "ab\r\ncd\rx\nlast";
  const SourceText lines = SourceText::of(text);
  struct Case {
    std::uint32_t line;
    std::uint32_t column;
    std::size_t offset;
  };
  const Case cases[] = {
      {1, 1, 0},
      {1, 3, 2},
      {1, 9, 2} /* the CR of CR LF is not in the line */,
      {2, 1, 4},
      {2, 4, 7} /* the lone CR is */,
      {2, 9, 8},
      {3, 5, 13},
      {3, 9, 13},
      {9, 1, 13} /* past the last line */,
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    const TextSpan span = spanOf(lines, {c.line, c.column, c.line, c.column});
    EXPECT_EQ(span.begin, c.offset) << c.line << ":" << c.column;
    EXPECT_EQ(span.end, c.offset) << c.line << ":" << c.column;
  }
  TextSpan backwards = spanOf(lines, {2, 3, 1, 1});
  EXPECT_EQ(backwards.begin, 6u);
  EXPECT_EQ(backwards.end, 6u);
  const SourceText ended = SourceText::of("a\n");
  EXPECT_EQ(ended.offsetOf(2, 1), 2u);  // the empty line after the last line end
  EXPECT_EQ(ended.offsetOf(3, 1), 2u);
}

}  // namespace
}  // namespace vornix
