#include "analysis/port_direction.h"

namespace vornix {

// The rule itself follows with the access checks.
void applyPortDirectionRule(const AccessReport&, const AccessEntry&,
                            std::vector<std::unique_ptr<PortErrorReport>>&) {}

}  // namespace vornix
