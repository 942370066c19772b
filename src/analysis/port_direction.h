#pragma once

#include <memory>
#include <vector>

#include "report/report.h"

namespace vornix {

// Writing an input port or reading an output port: appends a PortErrorReport bound to the
// element of `report` to `portErrors`. Every other entry passes.
void applyPortDirectionRule(const AccessReport& report, const AccessEntry& entry,
                            std::vector<std::unique_ptr<PortErrorReport>>& portErrors);

}  // namespace vornix
