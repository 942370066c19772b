#pragma once

#include <set>
#include <vector>

#include "report/finding.h"
#include "report/finding_summary.h"

namespace vornix {

// The least severe finding that fails a run: none, errors only, or warnings and errors.
enum class FailLevel { Never, Error, Warning };

// The findings whose rule is not in `disabled`, in their order.
std::vector<Finding> withoutRules(const std::vector<Finding>& findings,
                                  const std::set<Rule>& disabled);

// True when a finding at `level` or a more severe one is present.
bool reachesFailLevel(const std::vector<Finding>& findings, FailLevel level);
bool reachesFailLevel(SeverityCounts counts, FailLevel level);

}  // namespace vornix
