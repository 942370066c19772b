#include "report/column_units.h"

#include <gtest/gtest.h>

#include "report/source_lines.h"

namespace vornix {
namespace {

TEST(CodePointColumn, CountsEachUtf8SequenceOnce) {
  const std::string line = "y1: \xC3\xA9t\xE2\x82\xAC := a";  // "é" is 2 bytes, "€" 3
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {1, 1}, {5, 5}, {7, 6}, {8, 7}, {11, 8}, {16, 13}, {40, 37},
  };
  for (const auto& [bytes, points] : cases) EXPECT_EQ(codePointColumn(line, bytes), points);
}

TEST(CodePointColumn, ConvertsTheProgramsFindingsOnly) {
  const std::string text = "\xC3\xA9\xC3\xA9 x\n";
  SourceLines lines(text);
  Finding finding;
  finding.file = "p.txt";
  finding.range = {1, 6, 1, 7};
  finding.related.push_back({"other.txt", {1, 6, 1, 7}, ""});
  std::vector<Finding> converted = withCodePointColumns({finding}, "p.txt", lines);
  EXPECT_EQ(converted[0].range.column, 4u);
  EXPECT_EQ(converted[0].range.endColumn, 5u);
  EXPECT_EQ(converted[0].related[0].range.column, 6u);
}

}  // namespace
}  // namespace vornix
