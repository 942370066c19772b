#include "report/specification_findings.h"

#include <algorithm>

namespace vornix {
namespace {

Rule ruleOf(SpecRule rule) {
  switch (rule) {
    case SpecRule::UnknownElement:
      return Rule::SpecUnknownElement;
    case SpecRule::UnknownAttribute:
      return Rule::SpecUnknownAttribute;
    case SpecRule::BadValue:
      return Rule::SpecBadValue;
    case SpecRule::Duplicate:
      return Rule::SpecDuplicate;
    case SpecRule::LoadError:
      break;
  }
  return Rule::SpecError;
}

SourceRange rangeOf(const SpecFinding& lint) {
  const auto line = static_cast<std::uint32_t>(std::max(lint.row, 1));
  const auto column = static_cast<std::uint32_t>(std::max(lint.column, 1));
  return SourceRange{line, column, line, column + 1};
}

}  // namespace

std::vector<Finding> specificationFindings(const std::vector<SpecFinding>& lint,
                                           const std::string& file) {
  std::vector<Finding> findings;
  findings.reserve(lint.size());
  for (const SpecFinding& found : lint) {
    Finding finding;
    finding.rule = ruleOf(found.rule);
    finding.severity = defaultSeverity(finding.rule);
    finding.message = found.message;
    if (!found.nearest.empty()) finding.message += "; did you mean '" + found.nearest + "'?";
    finding.file = file;
    finding.range = rangeOf(found);
    findings.push_back(std::move(finding));
  }
  return findings;
}

}  // namespace vornix
