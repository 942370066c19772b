#pragma once

#include "common/parallel_tasks.h"

namespace vornix {

class ReportBuilder;
struct ReportRecords;

// The race conditions of every micro-instruction, in text order: one report per declared
// element that is both read and written by the instruction's micro-operations and touched by at
// least two of them, in declaration order, listing those operations in creation order. A name
// listed twice counts once; names without a micro-operation are ignored.
void findRaceConditions(ReportBuilder& store);

// The same for the instructions at the positions `instructions`, the reports appended to
// `reports` (their members too); the store is only read, so ranges may be searched on several
// threads at once, each into reports of its own.
void findRaceConditions(const ReportBuilder& store, IndexRange instructions,
                        ReportRecords& reports);

}  // namespace vornix
