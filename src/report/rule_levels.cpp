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

std::optional<Severity> severityAtLevel(Rule rule, const RuleSettings& settings) {
  auto set = settings.levels.find(rule);
  const RuleLevel level = set == settings.levels.end() ? defaultLevel(rule) : set->second;
  if (level == RuleLevel::Off) return std::nullopt;
  const bool error = level == RuleLevel::Error || settings.warningsAsErrors;
  return error ? Severity::Error : Severity::Warning;
}

bool turnedOff(Rule rule, const RuleSettings& settings) {
  auto set = settings.levels.find(rule);
  return set != settings.levels.end() && set->second == RuleLevel::Off;
}

LeveledFindings applyRuleLevels(std::vector<Finding> findings, const RuleSettings& settings) {
  LeveledFindings result;
  result.findings.reserve(findings.size());
  for (Finding& finding : findings) {
    const std::optional<Severity> severity = severityAtLevel(finding.rule, settings);
    if (!severity) {
      if (turnedOff(finding.rule, settings)) ++result.filteredOut;
      continue;
    }
    finding.severity = *severity;
    result.findings.push_back(std::move(finding));
  }
  return result;
}

}  // namespace vornix
