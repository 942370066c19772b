#pragma once

#include <vector>

#include "report/finding.h"

namespace vornix {

// Appends to `exact` (the findings of the exact parse) every finding of `recovered` (those of
// the recovering parse of the same program) that it does not have with the same rule, element,
// message and place, marked as found after a syntax error.
void addRecoveredFindings(std::vector<Finding>& exact, std::vector<Finding> recovered);

// The findings of `recovered` that `exact` does not have, marked, in their order: what
// addRecoveredFindings appends.
std::vector<Finding> onlyRecovered(const std::vector<Finding>& exact,
                                   std::vector<Finding> recovered);

}  // namespace vornix
