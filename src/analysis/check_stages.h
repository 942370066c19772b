#pragma once

#include <cstddef>
#include <iosfwd>

namespace vornix {

class WorkerThreads;

class ReportBuilder;
struct GeneralLibrary;

// How the stages after the parse share out their work. With one thread everything runs in
// order on the calling thread. With more, the element checks and the race analysis run at once,
// each cut into consecutive ranges of at least `grain` elements (or half as many instructions)
// that are checked into report lists and console text of their own and then joined in order, so
// that every count gives the same reports and the same console. (Each range takes a thread and
// lists of its own, so that ranges much shorter than the grain cost more memory than time
// saved: a 10 MB program is checked in five ranges.)
// The helper threads come from `workers` when given.
struct StageThreads {
  unsigned threads = 1;
  std::size_t grain = 65536;
  WorkerThreads* workers = nullptr;
};

// Fills the store's operation slots: every micro-operation under its name, in name order. The
// parse ends with it.
void linkMicroOperations(ReportBuilder& store);

// Every stage after the parse, in order: the operator listing, one pass over the
// micro-operations (in name order) and the logical conditions (in text order) with the element
// checks and the generalized-call and port walk, and the race analysis of the
// micro-instructions; last the nearest operator of each unknown one.
void runCheckStages(ReportBuilder& store, const GeneralLibrary& library, std::ostream& console,
                    const StageThreads& threads = {});

}  // namespace vornix
