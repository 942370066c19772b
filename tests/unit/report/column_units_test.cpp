/*
 * Converts the columns of a finding from bytes to code points, using the text of the program it
 * was found in. Ranges in other files keep their byte columns.
 */
#include "report/column_units.h"

#include <gtest/gtest.h>

#include "common/source_text.h"

namespace vornix {
namespace {

TEST(CodePointColumns, ConvertsTheProgramsFindingsOnly) {
  const SourceText text = SourceText::of("\xC3\xA9\xC3\xA9 x\r\n\xE2\x82\xAC y\n");
  Finding finding;
  finding.file = "p.txt";
  finding.range = {1, 6, 2, 5};
  finding.related.push_back({"other.txt", {1, 6, 1, 7}, ""});
  finding.related.push_back({"p.txt", {2, 5, 2, 6}, ""});
  countColumnsInCodePoints(finding, "p.txt", text);
  EXPECT_EQ(finding.range.column, 4u);
  EXPECT_EQ(finding.range.endColumn, 3u);
  EXPECT_EQ(finding.related[0].range.column, 6u);
  EXPECT_EQ(finding.related[1].range.column, 3u);
  EXPECT_EQ(finding.related[1].range.endColumn, 4u);
}

// Without the bytes the columns stay as they are.
TEST(CodePointColumns, LeavesColumnsAloneWithoutTheBytes) {
  SourceText lines;
  lines.append("\xC3\xA9\xC3\xA9 x\n");
  Finding finding;
  finding.file = "p.txt";
  finding.range = {1, 6, 1, 7};
  countColumnsInCodePoints(finding, "p.txt", lines);
  EXPECT_EQ(finding.range.column, 6u);
}

}  // namespace
}  // namespace vornix
