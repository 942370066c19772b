/*
 * Follows findings from their fingerprints through a written baseline and back to the marks of a
 * later run. A FingerprintCounter turns a finding and its source line into a print, writeBaseline
 * stores prints as text, and Baseline::parse reads them for lookups. markBaseline joins these
 * steps, and its marks feed the counts and the next recording. Counters keep state between calls,
 * so the order of calls to next decides which occurrence a print stands for.
 */
#include "report/baseline.h"

#include "common/source_text.h"
#include "report/baseline_marks.h"
#include "report/finding_renderer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vornix {
namespace {

// Sets what these tests vary and leaves the other fields, such as the columns and the severity, at
// their defaults.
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
  // A new counter for each print keeps it a first occurrence; with a shared one, the second of two
  // equal lines would count as a repeat and differ.
  auto print = [&](std::string_view line) { return FingerprintCounter().next(width, line); };
  // The formatter's spaces around operators are blanks like any other.
  EXPECT_EQ(print("y5:   acc:=acc+mem[mar]"), print("y5: acc := acc + mem[mar]"));
  EXPECT_EQ(print("x4:pc<mar+1"), print("x4: pc < mar + 1"));
  // Dropping this blank would join two names into one, so it has to stay part of the print.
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
  // The width entry was passed in first, so this order shows that the writer sorts.
  EXPECT_LT(text.find("race\t"), text.find("width\t"));
  // Tabs separate the fields of an entry, so a tab inside a message is written as a backslash and
  // a "t".
  EXPECT_NE(text.find("width of 'a'\\tand 'b'"), std::string::npos);

  std::string error;
  std::optional<Baseline> baseline = Baseline::parse(text, error);
  ASSERT_TRUE(baseline) << error;
  EXPECT_EQ(baseline->size(), 2u);
  for (const std::string& print : prints) EXPECT_TRUE(baseline->contains(print));
  EXPECT_EQ(fingerprintDigest(prints[0]).size(), 16u);
}

// A baseline of several programs holds each entry for its program's file only; an entry of a
// one-program baseline holds for every program. Both forms read together.
TEST(BaselineTest, AnEntryOfSeveralProgramsHoldsForItsProgramOnly) {
  FingerprintCounter counter;
  const std::string race = counter.next(finding(Rule::Race, "Y1", "race", 2), "Y1 = y1 y2");
  const std::string width = counter.next(finding(Rule::Width, "y9", "width", 18), "y9: a := b");
  std::ostringstream out;
  writeBaseline(out, {programEntry("b/q\tx.txt", race), programEntry("a/p.txt", width)},
                BaselineForm::ManyPrograms);
  // Appending a plain print adds a one-program entry to the text of the other form, so that a
  // single parse meets both.
  const std::string text = out.str() + width + "\n";
  EXPECT_LT(text.find("a/p.txt\t"), text.find("b/q\\tx.txt\t"));

  std::string error;
  std::optional<Baseline> baseline = Baseline::parse(text, error);
  ASSERT_TRUE(baseline) << error;
  struct Case {
    std::string program, fingerprint;
    bool held;
  };
  // The race was recorded for "b/q\tx.txt" alone, so the same print is not held for a/p.txt. The
  // width print came in without a program too, and is therefore held even for c/r.txt, which no
  // entry names.
  const Case cases[] = {
      {"b/q\tx.txt", race, true}, {"a/p.txt", race, false}, {"b/q.txt", race, false},
      {"a/p.txt", width, true},   {"c/r.txt", width, true},  // the one-program entry
  };
  for (const Case& c : cases) {
    EXPECT_EQ(baseline->contains(c.program, c.fingerprint), c.held) << c.program;
  }
}

TEST(BaselineTest, ALineThatIsNoEntryIsNamed) {
  std::string error;
  EXPECT_FALSE(Baseline::parse("# comment\n\nrace\tY1\n", error));
  EXPECT_EQ(error, "line 3 is not a baseline entry");
  EXPECT_FALSE(Baseline::parse("a\tb\tc\td\te\n1\t2\t3\t4\t5\t6\t7\n", error));
  EXPECT_EQ(error, "line 2 is not a baseline entry");
}

// The marks of a run against a baseline recorded before two lines were put in front: the
// findings the baseline holds are unchanged wherever their lines went, the others new, and only
// the new ones count.
TEST(BaselineMarksTest, MarkFindingsInOneRunAndCountOnlyTheNewOnes) {
  const SourceText before = SourceText::of("Y1 = y1 y2\ny1: acc := 0\n");
  const SourceText after =
      SourceText::of("y7: pc := 1\ny8: ir := 2\nY1 = y1 y2\ny1:acc:=0\nx1: z\n");
  std::vector<Finding> old{finding(Rule::Race, "Y1", "race", 1),
                           finding(Rule::Width, "y1", "width", 2)};
  std::vector<Finding> now{finding(Rule::Race, "Y1", "race", 3),
                           finding(Rule::Width, "y1", "width", 4),
                           finding(Rule::UnrecognizedName, "x1", "unrecognized name 'z'", 5)};
  now[2].severity = Severity::Error;

  const FindingList recorded(old);
  // With no baseline the states are None, but the fingerprints are still made, and the recording
  // below needs them.
  const BaselineMarks first = markBaseline(recorded, before, "prog.txt", nullptr);
  EXPECT_EQ(first.states, std::vector<BaselineState>(2, BaselineState::None));
  std::ostringstream file;
  writeBaseline(file, recordedFingerprints(recorded, first, {}));
  std::string error;
  const std::optional<Baseline> baseline = Baseline::parse(file.str(), error);
  ASSERT_TRUE(baseline) << error;

  const FindingList checked(now);
  const BaselineMarks marks = markBaseline(checked, after, "prog.txt", &*baseline);
  EXPECT_EQ(marks.states,
            (std::vector<BaselineState>{BaselineState::Unchanged, BaselineState::Unchanged,
                                        BaselineState::New}));
  const MarkedFindings marked(checked, marks);
  Finding made;
  marked.make(2, made);
  EXPECT_EQ(made.baseline, BaselineState::New);
  EXPECT_EQ(made.fingerprint, marks.fingerprints[2]);

  // The error count is the new finding for x1; the two unchanged ones move to the baselined count
  // and add no warnings or errors.
  const FindingCounts counts = countFindings(marked, {});
  EXPECT_EQ(counts.counts.errors, 1u);
  EXPECT_EQ(counts.counts.warnings, 0u);
  EXPECT_EQ(counts.counts.baselined, 2u);

  // A rule turned off is not recorded.
  RuleSettings levels;
  levels.levels[Rule::Race] = RuleLevel::Off;
  // Of the three findings the race drops out. The width finding is still recorded although it is
  // already in the baseline, together with the new one for x1.
  EXPECT_EQ(recordedFingerprints(checked, marks, levels).size(), 2u);
}

}  // namespace
}  // namespace vornix
