#include "report/baseline.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vornix {
namespace {

Finding finding(Rule rule, std::string element, std::string message, std::uint32_t line) {
  Finding f;
  f.rule = rule;
  f.element = std::move(element);
  f.message = std::move(message);
  f.file = "prog.txt";
  f.range.line = line;
  return f;
}

TEST(BaselineTest, FingerprintsIgnoreLineNumbersAndBlanksButCountRepeats) {
  FingerprintCounter before;
  FingerprintCounter after;
  const Finding race = finding(Rule::Race, "Y1", "race condition for 'pc'", 2);
  Finding moved = race;
  moved.range.line = 40;
  EXPECT_EQ(before.next(race, "Y1 = y1 y2"), after.next(moved, "  Y1\t=   y1 y2 "));
  // The same finding again on an identical line is a second occurrence, not the first.
  EXPECT_NE(before.next(race, "Y1 = y1 y2"), after.next(moved, "Y1 = y1 y3"));
}

TEST(BaselineTest, BlanksCountOnlyBetweenTwoWords) {
  const Finding width = finding(Rule::Width, "y5", "different access width", 12);
  auto print = [&](std::string_view line) { return FingerprintCounter().next(width, line); };
  // The formatter's spaces around operators are blanks like any other.
  EXPECT_EQ(print("y5:   acc:=acc+mem[mar]"), print("y5: acc := acc + mem[mar]"));
  EXPECT_EQ(print("x4:pc<mar+1"), print("x4: pc < mar + 1"));
  EXPECT_NE(print("Y1 = y1 y2"), print("Y1 = y1y2"));
}

TEST(BaselineTest, AWrittenBaselineIsSortedAndReadsBack) {
  FingerprintCounter counter;
  std::vector<std::string> prints{
      counter.next(finding(Rule::Width, "y9", "width of 'a'\tand 'b'", 18), "y9: a := b"),
      counter.next(finding(Rule::Race, "Y1", "race", 2), "Y1 = y1 y2"),
  };
  std::ostringstream out;
  writeBaseline(out, prints);
  const std::string text = out.str();
  EXPECT_LT(text.find("race\t"), text.find("width\t"));
  EXPECT_NE(text.find("width of 'a'\\tand 'b'"), std::string::npos);

  std::string error;
  std::optional<Baseline> baseline = Baseline::parse(text, error);
  ASSERT_TRUE(baseline) << error;
  EXPECT_EQ(baseline->size(), 2u);
  for (const std::string& print : prints) EXPECT_TRUE(baseline->contains(print));
  EXPECT_EQ(fingerprintDigest(prints[0]).size(), 16u);
}

TEST(BaselineTest, ALineThatIsNoEntryIsNamed) {
  std::string error;
  EXPECT_FALSE(Baseline::parse("# comment\n\nrace\tY1\n", error));
  EXPECT_EQ(error, "line 3 is not a baseline entry");
}

}  // namespace
}  // namespace vornix
