/*
 * Holds what one run parsed, under a name derived from its program argument; the setters take the
 * elements out of the caller's lists.
 */
#include "driver/report_builder.h"

#include "common/text.h"

namespace vornix {

std::string programBaseName(const std::string& argument) {
  std::size_t slash = argument.rfind('/');
  // Only dots after the last slash cut the name: "a.b/p.c.txt" gives "a.b/p".
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return argument.substr(0, start) + nthToken(std::string_view(argument).substr(start), ".", 0);
}

ReportBuilder::ReportBuilder(const std::string& programArgument)
    : name(programBaseName(programArgument)) {}

void ReportBuilder::setMicroInstructions(std::vector<std::unique_ptr<MicroInstruction>>& list) {
  // The caller's list receives whatever was held before, so a second call replaces instead of
  // appending.
  microInstructions.swap(list);
}

void ReportBuilder::setMicroOperations(std::vector<std::unique_ptr<MicroOperation>>& list) {
  for (auto& operation : list) {
    std::string key = operation->name;
    microOperations[key] = std::move(operation);
  }
  // Moving left null pointers behind; none may stay in the caller's list.
  list.clear();
}

void ReportBuilder::setLogicalConditions(std::vector<std::unique_ptr<LogicalCondition>>& list) {
  logicalConditions.swap(list);
}

void ReportBuilder::finishChecks(DeclarationTable&) {}

bool ReportBuilder::writeExtraReport(std::ostream&) {
  return true;
}

}  // namespace vornix
