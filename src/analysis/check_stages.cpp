#include "analysis/check_stages.h"

#include "analysis/generalized_calls.h"
#include "analysis/report_builder.h"

namespace vornix {

void linkMicroInstructions(ReportBuilder& store) {
  for (auto& instruction : store.microInstructions) instruction->link(store.microOperations);
}

void checkMicroElements(ReportBuilder& store) {
  for (auto& [name, operation] : store.microOperations) operation->check(store.reports);
  for (auto& instruction : store.microInstructions) instruction->check(store.reports);
  for (auto& condition : store.logicalConditions) condition->check(store.reports);
}

void runCheckStages(ReportBuilder& store, const DeclarationTable& declarations,
                    const GeneralLibrary& library, std::ostream& console) {
  linkMicroInstructions(store);
  checkMicroElements(store);
  listGeneralizedOperators(library, console);
  checkGeneralizedCalls(store, library, console);
  store.finishChecks(declarations);
}

}  // namespace vornix
