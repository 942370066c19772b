#include "analysis/check_stages.h"

#include <malloc.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "analysis/accesses.h"
#include "analysis/expression_checks.h"
#include "analysis/generalized_calls.h"
#include "analysis/race_analysis.h"
#include "analysis/report_builder.h"
#include "common/parallel_tasks.h"

namespace vornix {
namespace {

// The elements in the order they are checked: the micro-operations by name, then the logical
// conditions in text order.
std::size_t elementCount(const ReportBuilder& store) {
  return store.slots.inNameOrder().size() + store.program.conditions.size();
}

// Checks the elements at the positions `range` into `reports`, the generalized calls noted in
// `calls` for the console.
void checkElements(const ReportBuilder& store, IndexRange range, const GeneralLibrary& library,
                   ReportRecords& reports, std::vector<OperandId>& called) {
  ExpressionChecks checks(store.program, store.declarations, reports);
  GeneralizedCallCheck calls(store, reports, library, called);
  auto element = [&](Symbol name, Expression expression) {
    checks.check(name, expression);
    calls.walk(name, recordedAccesses(store.program, store.declarations, expression));
  };
  const std::vector<OperationId>& operations = store.slots.inNameOrder();
  for (std::size_t at = range.begin; at < range.end; ++at) {
    if (at < operations.size()) {
      const MicroOperationRecord& operation = store.program.operations[operations[at]];
      element(operation.name, operation.body);
    } else {
      const LogicalConditionRecord& condition =
          store.program.conditions[idAt<ConditionId>(at - operations.size())];
      element(condition.name, condition.condition);
    }
  }
}

// The ranges per thread of the race analysis and of the element checks: the cost of an
// instruction's search and of an element's checks varies along the lists, and with a few ranges
// a thread none is left running alone long after the others.
constexpr std::size_t kRaceRangesPerThread = 3;
constexpr std::size_t kCheckRangesPerThread = 3;
// An instruction's race search takes about as long as the checks of this many elements: the
// races' ranges are that much shorter than the grain.
constexpr std::size_t kElementsPerInstruction = 2;

// What one range's work found, until it is joined to the store's.
struct RangeFindings {
  ReportRecords reports;
  std::vector<OperandId> calls;
};

// The element checks and the race analysis at once, each range into findings of its own,
// joined in order (each family of lists is filled by one of the two).
void runInParallel(ReportBuilder& store, const GeneralLibrary& library, std::ostream& console,
                   const StageThreads& threads) {
  // What the parse freed goes back to the system first: the calling thread's reports would
  // have reused it, the other threads' allocate afresh.
  malloc_trim(0);
  // The races, which take longer and vary more from one instruction to the next, queued first so
  // that the checks' ranges fill the gaps at the end.
  const std::vector<IndexRange> checked = splitEvenly(
      elementCount(store), std::size_t{threads.threads} * kCheckRangesPerThread, threads.grain);
  const std::vector<IndexRange> searched = splitEvenly(
      store.program.instructions.size(), std::size_t{threads.threads} * kRaceRangesPerThread,
      std::max<std::size_t>(1, threads.grain / kElementsPerInstruction));
  std::vector<std::unique_ptr<RangeFindings>> findings(searched.size() + checked.size());
  for (auto& range : findings) range = std::make_unique<RangeFindings>();
  const ReportBuilder& parsed = store;
  runTasks(
      findings.size(), threads.threads,
      [&](std::size_t task) {
        RangeFindings& found = *findings[task];
        if (task < searched.size()) {
          findRaceConditions(parsed, searched[task], found.reports);
        } else {
          checkElements(parsed, checked[task - searched.size()], library, found.reports,
                        found.calls);
        }
      },
      threads.workers);
  for (std::unique_ptr<RangeFindings>& found : findings) {
    announceCalls(store, found->calls, console);
    store.reports.append(std::move(found->reports));
    found.reset();  // each range's lists go as soon as they are joined
  }
  // The ranges' lists were freed into the other threads' heaps, where nothing of this check
  // would use them again: they go back to the system too.
  malloc_trim(0);
}

}  // namespace

void linkMicroOperations(ReportBuilder& store) {
  store.slots.build(store.program, store.symbols);
}

void runCheckStages(ReportBuilder& store, const GeneralLibrary& library, std::ostream& console,
                    const StageThreads& threads) {
  listGeneralizedOperators(library, console);
  if (threads.threads > 1) {
    runInParallel(store, library, console, threads);
  } else {
    std::vector<OperandId> calls;
    checkElements(store, {0, elementCount(store)}, library, store.reports, calls);
    announceCalls(store, calls, console);
    findRaceConditions(store);
  }
  nameNearestOperators(store, library);
}

}  // namespace vornix
