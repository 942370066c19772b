#include "report/rule_levels.h"

#include <gtest/gtest.h>

#include "support/sample_findings.h"

namespace vornix {
namespace {

TEST(RuleLevels, NamesAreTheThreeLevels) {
  EXPECT_EQ(ruleLevelFromName("off"), RuleLevel::Off);
  EXPECT_EQ(ruleLevelFromName("warning"), RuleLevel::Warning);
  EXPECT_EQ(ruleLevelFromName("error"), RuleLevel::Error);
  EXPECT_EQ(ruleLevelFromName("Error"), std::nullopt);
  EXPECT_EQ(ruleLevelFromName(""), std::nullopt);
}

TEST(RuleLevels, OffLeavesOutAndCountsTheOthersSetTheSeverity) {
  const std::vector<Finding> every = testing::everyRuleFindings();
  LeveledFindings leveled = applyRuleLevels(every, {{Rule::Race, RuleLevel::Off},
                                                    {Rule::Syntax, RuleLevel::Off},
                                                    {Rule::Width, RuleLevel::Warning},
                                                    {Rule::WidthConstant, RuleLevel::Error}});
  EXPECT_EQ(leveled.filteredOut, 2u);
  ASSERT_EQ(leveled.findings.size(), every.size() - 2);
  for (const Finding& finding : leveled.findings) {
    EXPECT_NE(finding.rule, Rule::Race);
    EXPECT_NE(finding.rule, Rule::Syntax);
    Severity want = finding.rule == Rule::Width           ? Severity::Warning
                    : finding.rule == Rule::WidthConstant ? Severity::Error
                                                          : defaultSeverity(finding.rule);
    EXPECT_EQ(finding.severity, want) << ruleId(finding.rule);
  }
  EXPECT_EQ(applyRuleLevels(every, {}).findings.size(), every.size());
}

}  // namespace
}  // namespace vornix
