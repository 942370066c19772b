#include "analysis/check_stages.h"

#include "analysis/accesses.h"
#include "analysis/expression_checks.h"
#include "analysis/generalized_calls.h"
#include "analysis/race_analysis.h"
#include "analysis/report_builder.h"

namespace vornix {
namespace {

void checkElements(ReportBuilder& store, const GeneralLibrary& library, std::ostream& console) {
  ExpressionChecks checks(store.program, store.declarations, store.reports);
  GeneralizedCallCheck calls(store, library, console);
  auto element = [&](Symbol name, Expression expression) {
    checks.check(name, expression);
    calls.walk(name, recordedAccesses(store.program, store.declarations, expression));
  };
  for (OperationId id : store.slots.inNameOrder()) {
    const MicroOperationRecord& operation = store.program.operations[id];
    element(operation.name, operation.body);
  }
  for (auto [id, condition] : store.program.conditions.enumerate()) {
    element(condition.name, condition.condition);
  }
}

}  // namespace

void linkMicroOperations(ReportBuilder& store) {
  store.slots.build(store.program, store.symbols);
}

void runCheckStages(ReportBuilder& store, const GeneralLibrary& library, std::ostream& console) {
  listGeneralizedOperators(library, console);
  checkElements(store, library, console);
  findRaceConditions(store);
}

}  // namespace vornix
