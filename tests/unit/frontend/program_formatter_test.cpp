#include "frontend/program_formatter.h"

#include <gtest/gtest.h>

#include <string>

namespace vornix {
namespace {

constexpr char kHeader[] = "Micro Instructions:\nY1 = y1\n\nMicro Operations:\n";
constexpr char kConditions[] = "\nLogical Conditions: File Draw\nx1: a\n";

// A micro-operation line inside a whole program, so that the program parses.
std::string withOperation(const std::string& line) {
  return kHeader + line + "\n" + kConditions;
}

TEST(ProgramFormatter, LaysOutTheBlanksBetweenTokens) {
  struct Case {
    const char* written;
    const char* formatted;
  };
  const Case cases[] = {
      {"y1 :a:=b+1", "y1: a := b + 1"},
      {"  y1:\ta  :=  b  &&  c  ", "y1: a := b && c"},
      {"y1: a ( 7 - 0 ) := mem [ mar ]", "y1: a(7-0) := mem[mar]"},
      {"y1: a(15):=!b", "y1: a(15) := !b"},
      {"y1: a(k) := b(7-0) - 1", "y1: a(k) := b(7-0) - 1"},
      {"y1: a:=x\"ff\"^\"10|1\"", "y1: a := x\"ff\" ^ \"10|1\""},
      {"y1:halt", "y1: halt"},
      {"y1:", "y1:"},
  };
  for (const Case& c : cases) {
    FormatResult result = formatProgram(withOperation(c.written));
    ASSERT_TRUE(result.ok) << c.written << ": " << result.message;
    EXPECT_EQ(result.text, withOperation(c.formatted)) << c.written;
    EXPECT_EQ(formatProgram(result.text).text, result.text) << "formatting twice: " << c.written;
  }
}

TEST(ProgramFormatter, KeepsHeadersConditionHeaderTextAndLineEnds) {
  const std::string written =
      "Micro Instructions :  \r\nY1=y1   y2\r\n\r\nMicro Operations:\r\ny1:a:=b\r\ny2:c:=d\r\n"
      "  \r\nLogical Conditions:  any words\n here File \t Draw  \r\nx1:a>=1";
  const std::string formatted =
      "Micro Instructions :  \r\nY1 = y1 y2\r\n\r\nMicro Operations:\r\ny1: a := b\r\ny2: c := "
      "d\r\n"
      "\r\nLogical Conditions:  any words\n here File \t Draw  \r\nx1: a >= 1";
  FormatResult result = formatProgram(written);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.text, formatted);
}

// Names one blank apart could make a header; such lines stay as they are.
TEST(ProgramFormatter, LeavesLinesWithHeaderWordsAlone) {
  const std::string line = "y1:  Micro   :=  Operations";
  FormatResult result = formatProgram(withOperation(line));
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.text, withOperation(line));
}

TEST(ProgramFormatter, RefusesAProgramWithASyntaxErrorAtItsFirstError) {
  struct Case {
    std::string text;
    std::uint32_t line;
    std::uint32_t column;
    const char* message;
  };
  const Case cases[] = {
      {withOperation("y1:  a & b"), 5, 8, "token can not start with: '&'"},
      {withOperation("y1: a := := b"), 5, 10, "parse error"},
      {"Micro Instructions:\nY1 = y1\n", 2, 8, "parse error"},
  };
  for (const Case& c : cases) {
    FormatResult result = formatProgram(c.text);
    EXPECT_FALSE(result.ok) << c.text;
    EXPECT_EQ(result.line, c.line) << c.text;
    EXPECT_EQ(result.column, c.column) << c.text;
    EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
    EXPECT_TRUE(result.text.empty());
  }
}

}  // namespace
}  // namespace vornix
