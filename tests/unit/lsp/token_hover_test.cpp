/*
 * Asks constantOrOperatorAt for the token at a column of one program line and compares the start
 * of the meaning text and the token's range with a table. Columns, begin and end are offsets from
 * 0, with end one past the token: in "y1: acc := 255" the constant covers 11 to 14.
 */
#include "lsp/features/token_hover.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(ConstantOrOperatorAt, ConstantsWithTheirWidthsOperatorsWithTheirMeaning) {
  struct Case {
    const char* line;
    std::size_t column;
    const char* text;  // the start of the meaning; null for none
    std::size_t begin, end;
  };
  const Case cases[] = {
      {"y1: acc := 255", 12, "decimal constant 255: width 1,", 11, 14},
      {"y1: acc := x\"0f\"", 13, "hexadecimal constant x\"0f\": width 8, 4 bits for each of its 2",
       11, 16},
      {"y1: acc := x\"0f\"", 11, "hexadecimal constant x\"0f\": width 8", 11, 16},
      {"y1: acc := \"0101\"", 16, "binary constant \"0101\": width 4", 11, 17},
      {"y1: acc := acc + 1", 15, "operator +: addition", 15, 16},
      {"y1: acc := acc + 1", 9, "operator :=: assignment", 8, 10},
      {"x1: acc <= pc", 9, "operator <=: comparison: less than or equal", 8, 10},
      {"x1: acc \\= pc", 8, "operator \\=: comparison: not equal", 8, 10},
      {"y1: acc := acc && pc", 16, "operator &&: logical and", 15, 17},
      {"y1: tmp := acc(7-0)", 15, nullptr, 0, 0},  // a bit number, not a constant
      {"y1: tmp := acc(7-0)", 17, nullptr, 0, 0},
      {"y1: zf := acc(15)", 15, nullptr, 0, 0},
      {"y12: acc := pc", 2, nullptr, 0, 0},  // part of a name
      {"y1: acc := pc", 6, nullptr, 0, 0},
      {"y1: acc := pc", 3, nullptr, 0, 0},  // the colon after the name
  };
  for (const Case& c : cases) {
    std::optional<TokenMeaning> meaning = constantOrOperatorAt(c.line, c.column);
    // The streamed meaning->text is evaluated only when the expectation fails, which is when a
    // meaning exists, so it does not read an empty optional.
    if (c.text == nullptr) {
      EXPECT_FALSE(meaning) << c.line << " @" << c.column << ": " << meaning->text;
      continue;
    }
    // Stops the test on an empty result, because the lines below dereference it.
    ASSERT_TRUE(meaning) << c.line << " @" << c.column;
    EXPECT_EQ(meaning->text.substr(0, std::string(c.text).size()), c.text) << meaning->text;
    EXPECT_EQ(meaning->begin, c.begin) << c.line;
    EXPECT_EQ(meaning->end, c.end) << c.line;
  }
}

}  // namespace
}  // namespace vornix
