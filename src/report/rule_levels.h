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

// The rules whose findings are not reported as the rule table says (at their own severity, or
// not at all for a rule that is off by default).
using RuleLevels = std::map<Rule, RuleLevel>;

// Everything that decides how findings are reported: the level set for each rule, the project
// file's and then the command line's (-Wno-RULE off, -WRULE on, -Werror=RULE error), and bare
// -Werror, which makes every warning an error.
struct RuleSettings {
  RuleLevels levels;
  bool warningsAsErrors = false;
};

// The level of a rule that no setting names: off for a rule that is off by default, else its
// own severity.
RuleLevel defaultLevel(Rule rule);

// "off", "warning", "error"; std::nullopt for any other text.
std::optional<RuleLevel> ruleLevelFromName(std::string_view name);
inline constexpr std::string_view kRuleLevelChoices = "off, warning or error";

// The findings as the levels make them, in their order, and how many a setting left out (those
// of a rule that is off by default and that no setting turned on are not counted).
struct LeveledFindings {
  std::vector<Finding> findings;
  std::size_t filteredOut = 0;
};

// The severity the settings give a finding of `rule`; std::nullopt when the rule is off.
std::optional<Severity> severityAtLevel(Rule rule, const RuleSettings& settings);
// Whether a setting turned the rule off (not merely left off a rule that is off by default):
// its findings count as filtered out.
bool turnedOff(Rule rule, const RuleSettings& settings);

LeveledFindings applyRuleLevels(std::vector<Finding> findings, const RuleSettings& settings);

}  // namespace vornix
