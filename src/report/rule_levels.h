#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

// What a project (or the command line) makes of a rule's findings: leave them out, or report
// them as warnings or as errors whatever the rule's own severity.
enum class RuleLevel : std::uint8_t { Off, Warning, Error };

// The rules whose findings are not reported at their own severity.
using RuleLevels = std::map<Rule, RuleLevel>;

// "off", "warning", "error"; std::nullopt for any other text.
std::optional<RuleLevel> ruleLevelFromName(std::string_view name);
inline constexpr std::string_view kRuleLevelChoices = "off, warning or error";

// The findings as the levels make them, in their order, and how many were left out.
struct LeveledFindings {
  std::vector<Finding> findings;
  std::size_t filteredOut = 0;
};

// The severity `levels` give a finding of `rule`; std::nullopt when the rule is turned off.
std::optional<Severity> severityAtLevel(Rule rule, const RuleLevels& levels);

LeveledFindings applyRuleLevels(std::vector<Finding> findings, const RuleLevels& levels);

}  // namespace vornix
