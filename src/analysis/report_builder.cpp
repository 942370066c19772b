#include "analysis/report_builder.h"

namespace vornix {

void ReportBuilder::setMicroInstructions(std::vector<std::unique_ptr<MicroInstruction>>& list) {
  microInstructions.swap(list);
}

void ReportBuilder::setMicroOperations(std::vector<std::unique_ptr<MicroOperation>>& list) {
  for (auto& operation : list) {
    std::string key = operation->name;
    microOperations[key] = std::move(operation);
  }
  list.clear();
}

void ReportBuilder::setLogicalConditions(std::vector<std::unique_ptr<LogicalCondition>>& list) {
  logicalConditions.swap(list);
}

void ReportBuilder::finishChecks(const DeclarationTable&) {}

bool ReportBuilder::writeExtraReport(std::ostream&) {
  return true;
}

}  // namespace vornix
