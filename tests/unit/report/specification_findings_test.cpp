#include "report/specification_findings.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

#include "report/compiler_style.h"
#include "specification/spec_lint.h"

namespace vornix {
namespace {

std::vector<Finding> findingsOf(const std::string& bytes) {
  return specificationFindings(lintSpecification(bytes), "cpu.spec");
}

// The example of every rule of the specification file, loaded as cpu.spec, gives its finding
// as --explain shows it.
TEST(SpecificationFindings, EveryRuleExampleGivesItsFinding) {
  for (const RuleRow& row : ruleTable()) {
    if (row.subject != RuleSubject::Specification) continue;
    std::vector<Finding> ofRule;
    for (Finding& finding : findingsOf(std::string(row.example))) {
      if (finding.rule == row.rule) ofRule.push_back(std::move(finding));
    }
    ASSERT_FALSE(ofRule.empty()) << row.id;
    ofRule.resize(1);
    std::ostringstream text;
    writeCompilerStyle(text, ofRule, {}, TextStyle{});
    EXPECT_EQ(text.str(), row.exampleFinding) << row.id;
  }
}

// Columns count bytes, a tab one of them, however the XML library counts them: in bytes with tab
// stops every four columns, and in characters once a declaration announces UTF-8.
TEST(SpecificationFindings, ColumnsCountBytes) {
  const std::string body =
      "<external_specifications>\n<functional_spesifications>\n<declarations>\n"
      "\t<variable name=\"\xc3\xa4\xc3\xa4\" width=\"8\" bits=\"1\"/>\n"
      "</declarations>\n</functional_spesifications>\n</external_specifications>\n";
  const std::pair<std::string, std::uint32_t> cases[] = {
      {"", 4}, {"<?xml version=\"1.0\"?>\n", 5}, {"\xef\xbb\xbf", 4}};
  for (const auto& [head, line] : cases) {
    std::vector<Finding> findings = findingsOf(head + body);
    ASSERT_EQ(findings.size(), 1u) << head;
    EXPECT_EQ(findings[0].rule, Rule::SpecUnknownAttribute);
    EXPECT_EQ(findings[0].severity, Severity::Warning);
    EXPECT_EQ(findings[0].file, "cpu.spec");
    EXPECT_EQ(findings[0].range.line, line) << head;
    EXPECT_EQ(findings[0].range.column, 34u) << head;  // the b of bits
    EXPECT_EQ(findings[0].range.endColumn, 35u) << head;
  }
}

}  // namespace
}  // namespace vornix
