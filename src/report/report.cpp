#include "report/report.h"

namespace vornix {

Report::~Report() = default;

PortErrorReport::PortErrorReport(MicroElement* element, std::unique_ptr<PortMisuse> misuse)
    : misuse(std::move(misuse)) {
  setElement(element);
}

// Report lines are rendered with the log writer's rules.
std::string NameErrorReport::errorText() const { return {}; }
std::string PortErrorReport::errorText() const { return {}; }
std::string RaceConditionReport::errorText() const { return {}; }
std::string RangeErrorReport::errorText() const { return {}; }

}  // namespace vornix
