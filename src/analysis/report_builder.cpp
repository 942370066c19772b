#include "analysis/report_builder.h"

namespace vornix {

void ReportBuilder::finishChecks(const DeclarationTable&) {}

bool ReportBuilder::writeExtraReport(std::ostream&) {
  return true;
}

}  // namespace vornix
