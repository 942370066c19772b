#include "report/report.h"

#include "analysis/micro_element.h"

namespace vornix {

Report::~Report() = default;

PortErrorReport::PortErrorReport(MicroElement* element, std::unique_ptr<PortMisuse> misuse,
                                 const ElementAccess* site)
    : misuse(std::move(misuse)), site(site) {
  setElement(element);
}

std::string NameErrorReport::errorText() const {
  return element()->name + " : unrecognized name '" + unrecognizedName + "' used";
}

std::string PortErrorReport::errorText() const {
  if (misuse->isOutput == 0) {
    return element()->name + " : input port '" + misuse->portName + "' is used as target";
  }
  return element()->name + " : output port '" + misuse->portName + "' is used as source";
}

std::string RaceConditionReport::errorText() const {
  std::string line =
      element()->name + " : race condition for '" + elementName + "' in Micro Operations: ";
  for (const MicroOperation* operation : operations) {
    line += operation->name;
    line += ' ';
  }
  return line;
}

std::string RangeErrorReport::errorText() const {
  std::string line = warning ? "(warning) " : "";
  line += element()->name + " : different access width of '" + mismatch->firstName + "' (" +
          mismatch->firstWidth + ") and '" + mismatch->secondName + "' (" + mismatch->secondWidth +
          ")";
  return line;
}

}  // namespace vornix
