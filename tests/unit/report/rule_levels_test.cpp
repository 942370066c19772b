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
  LeveledFindings leveled =
      applyRuleLevels(every, RuleSettings{{{Rule::Race, RuleLevel::Off},
                                           {Rule::Syntax, RuleLevel::Off},
                                           {Rule::Width, RuleLevel::Warning},
                                           {Rule::WidthConstant, RuleLevel::Error}}});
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

// unused-operation is off unless a level names it; bare -Werror makes every warning an error,
// also one that a level set to warning.
TEST(RuleLevels, OffByDefaultRulesAndWarningsAsErrors) {
  std::vector<Finding> findings = testing::everyRuleFindings();
  findings.push_back(testing::sampleFinding(Rule::UnusedOperation, "y7",
                                            "micro-operation 'y7' is not listed by any "
                                            "micro-instruction",
                                            "prog.txt", {9, 1, 9, 3}));
  const std::size_t every = findings.size();
  EXPECT_EQ(defaultLevel(Rule::UnusedOperation), RuleLevel::Off);
  EXPECT_EQ(defaultLevel(Rule::UndefinedOperation), RuleLevel::Error);
  EXPECT_EQ(defaultLevel(Rule::WidthConstant), RuleLevel::Warning);

  LeveledFindings plain = applyRuleLevels(findings, {});
  EXPECT_EQ(plain.findings.size(), every - 1);
  EXPECT_EQ(plain.filteredOut, 0u);  // never asked for, so not counted as left out

  RuleSettings settings{
      {{Rule::UnusedOperation, RuleLevel::Warning}, {Rule::Width, RuleLevel::Warning}}, true};
  LeveledFindings strict = applyRuleLevels(findings, settings);
  ASSERT_EQ(strict.findings.size(), every);
  for (const Finding& finding : strict.findings) {
    EXPECT_EQ(finding.severity, Severity::Error) << ruleId(finding.rule);
  }
}

}  // namespace
}  // namespace vornix
