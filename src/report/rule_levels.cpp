#include "report/rule_levels.h"

#include <utility>

namespace vornix {

std::optional<RuleLevel> ruleLevelFromName(std::string_view name) {
  if (name == "off") return RuleLevel::Off;
  if (name == "warning") return RuleLevel::Warning;
  if (name == "error") return RuleLevel::Error;
  return std::nullopt;
}

std::optional<Severity> severityAtLevel(Rule rule, const RuleLevels& levels) {
  auto level = levels.find(rule);
  if (level == levels.end()) return defaultSeverity(rule);
  if (level->second == RuleLevel::Off) return std::nullopt;
  return level->second == RuleLevel::Error ? Severity::Error : Severity::Warning;
}

LeveledFindings applyRuleLevels(std::vector<Finding> findings, const RuleLevels& levels) {
  LeveledFindings result;
  result.findings.reserve(findings.size());
  for (Finding& finding : findings) {
    auto level = levels.find(finding.rule);
    if (level == levels.end()) {
      result.findings.push_back(std::move(finding));
      continue;
    }
    const std::optional<Severity> severity = severityAtLevel(finding.rule, levels);
    if (!severity) {
      ++result.filteredOut;
      continue;
    }
    finding.severity = *severity;
    result.findings.push_back(std::move(finding));
  }
  return result;
}

}  // namespace vornix
