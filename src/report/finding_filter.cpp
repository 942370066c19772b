#include "report/finding_filter.h"

#include <algorithm>

namespace vornix {

bool reachesFailLevel(const std::vector<Finding>& findings, FailLevel level) {
  if (level == FailLevel::Never) return false;
  return std::any_of(findings.begin(), findings.end(), [level](const Finding& finding) {
    return finding.severity == Severity::Error || level == FailLevel::Warning;
  });
}

bool reachesFailLevel(SeverityCounts counts, FailLevel level) {
  if (level == FailLevel::Never) return false;
  return counts.errors > 0 || (level == FailLevel::Warning && counts.warnings > 0);
}

}  // namespace vornix
