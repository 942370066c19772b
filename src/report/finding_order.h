#pragma once

#include <vector>

#include "report/finding.h"

namespace vornix {

// The findings ordered by file (bytes), line and column; equal places keep their order.
std::vector<const Finding*> inLocationOrder(const std::vector<Finding>& findings);

}  // namespace vornix
