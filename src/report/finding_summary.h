#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

struct SeverityCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t afterSyntaxError = 0;  // of both, those only the recovering parse found
};

SeverityCounts countBySeverity(const std::vector<Finding>& findings);

// The one line a quiet run ends with: "prog.log: 3 errors, 1 warning", "prog.log: 1 error",
// "prog.log: 2 warnings" or "prog.log: no findings" (without a line end).
std::string summaryLine(std::string_view logPath, const std::vector<Finding>& findings);

}  // namespace vornix
