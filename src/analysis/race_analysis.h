#pragma once

#include <memory>
#include <vector>

#include "report/report.h"

namespace vornix {

// The race conditions of one micro-instruction, from the access records its micro-operations'
// checks filed (each bound to its micro-operation): one report per declared element that is
// both read and written by the instruction and touched by at least two of its operations, in
// declaration order.
std::vector<std::unique_ptr<RaceConditionReport>> findRaceConditions(
    const std::vector<std::unique_ptr<AccessReport>>& accessReports);

}  // namespace vornix
