#include "report/finding_filter.h"

#include <gtest/gtest.h>

#include "report/finding_summary.h"
#include "report/rule_table.h"
#include "support/sample_findings.h"

namespace vornix {
namespace {

std::vector<Finding> withSeverities(std::size_t errors, std::size_t warnings) {
  std::vector<Finding> findings;
  Finding error = testing::everyRuleFindings()[0];
  Finding warning = testing::everyRuleFindings()[2];
  findings.insert(findings.end(), errors, error);
  findings.insert(findings.end(), warnings, warning);
  return findings;
}

TEST(ReachesFailLevel, EachLevelAgainstEachMix) {
  struct Case {
    std::size_t errors, warnings;
    bool never, error, warning;
  };
  const Case cases[] = {
      {0, 0, false, false, false},
      {0, 2, false, false, true},
      {1, 0, false, true, true},
      {3, 1, false, true, true},
  };
  for (const Case& c : cases) {
    std::vector<Finding> findings = withSeverities(c.errors, c.warnings);
    EXPECT_EQ(reachesFailLevel(findings, FailLevel::Never), c.never) << c.errors << c.warnings;
    EXPECT_EQ(reachesFailLevel(findings, FailLevel::Error), c.error) << c.errors << c.warnings;
    EXPECT_EQ(reachesFailLevel(findings, FailLevel::Warning), c.warning) << c.errors << c.warnings;
  }
}

TEST(SummaryLine, CountsWithSingularAndPlural) {
  const std::tuple<std::size_t, std::size_t, const char*> cases[] = {
      {0, 0, "prog.log: no findings"},
      {1, 0, "prog.log: 1 error"},
      {2, 0, "prog.log: 2 errors"},
      {0, 1, "prog.log: 1 warning"},
      {3, 1, "prog.log: 3 errors, 1 warning"},
      {1, 2, "prog.log: 1 error, 2 warnings"},
  };
  for (const auto& [errors, warnings, line] : cases) {
    EXPECT_EQ(summaryLine("prog.log", withSeverities(errors, warnings)), line);
  }
  SummaryClauses filtered;
  filtered.filteredOut = 11;
  EXPECT_EQ(summaryLine("prog.log", SeverityCounts{}, filtered),
            "prog.log: 0 findings (11 filtered out)");
  EXPECT_EQ(summaryLine("p.log", withSeverities(3, 1), filtered),
            "p.log: 3 errors, 1 warning (11 filtered out)");
}

TEST(SummaryLine, BaselinedFindingsAreNamedNotCountedInTheOneClauseOrder) {
  std::vector<Finding> findings = withSeverities(5, 3);
  for (std::size_t i : {0, 1, 5, 6}) findings[i].baseline = BaselineState::Unchanged;
  for (std::size_t i : {2, 3}) findings[i].afterSyntaxError = true;
  findings[0].afterSyntaxError = true;  // baselined: not counted as after a syntax error either
  SummaryClauses clauses;
  clauses.filteredOut = 5;
  EXPECT_EQ(summaryLine("prog.log", findings, clauses),
            "prog.log: 3 errors, 1 warning (2 after a syntax error, 4 baselined, 5 filtered out)");
  for (Finding& finding : findings) finding.baseline = BaselineState::Unchanged;
  EXPECT_EQ(summaryLine("prog.log", findings), "prog.log: 0 findings (8 baselined)");
}

TEST(RuleTable, EveryRuleIsDescribedAndFoundByItsId) {
  for (const RuleRow& row : ruleTable()) {
    EXPECT_EQ(ruleFromId(row.id), row.rule);
    EXPECT_EQ(&ruleRow(row.rule), &row);
    for (std::string_view text :
         {row.name, row.summary, row.description, row.help, row.example, row.exampleFinding}) {
      EXPECT_FALSE(text.empty()) << row.id;
    }
  }
  EXPECT_EQ(ruleFromId("Width"), std::nullopt);
  EXPECT_EQ(ruleFromId(""), std::nullopt);
}

}  // namespace
}  // namespace vornix
