#pragma once

#include <vector>

#include "report/finding.h"
#include "report/finding_summary.h"

namespace vornix {

// The least severe finding that fails a run: none, errors only, or warnings and errors.
enum class FailLevel { Never, Error, Warning };

// True when a finding at `level` or a more severe one is present.
bool reachesFailLevel(const std::vector<Finding>& findings, FailLevel level);
bool reachesFailLevel(SeverityCounts counts, FailLevel level);

}  // namespace vornix
