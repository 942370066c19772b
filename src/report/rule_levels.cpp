#include "report/rule_levels.h"

#include <utility>

namespace vornix {

std::optional<RuleLevel> ruleLevelFromName(std::string_view name) {
  if (name == "off") return RuleLevel::Off;
  if (name == "warning") return RuleLevel::Warning;
  if (name == "error") return RuleLevel::Error;
  return std::nullopt;
}

RuleLevel defaultLevel(Rule rule) {
  if (!onByDefault(rule)) return RuleLevel::Off;
  return defaultSeverity(rule) == Severity::Error ? RuleLevel::Error : RuleLevel::Warning;
}

LeveledFindings applyRuleLevels(std::vector<Finding> findings, const RuleSettings& settings) {
  LeveledFindings result;
  result.findings.reserve(findings.size());
  for (Finding& finding : findings) {
    auto set = settings.levels.find(finding.rule);
    const RuleLevel level = set == settings.levels.end() ? defaultLevel(finding.rule) : set->second;
    if (level == RuleLevel::Off) {
      if (set != settings.levels.end()) ++result.filteredOut;
      continue;
    }
    const bool error = level == RuleLevel::Error || settings.warningsAsErrors;
    finding.severity = error ? Severity::Error : Severity::Warning;
    result.findings.push_back(std::move(finding));
  }
  return result;
}

}  // namespace vornix
