#pragma once

// The checks a reviewer makes of a program's definitions: names listed but never defined,
// elements defined twice, operations never listed. They read a linked store and report in the
// findings outputs only; the log knows nothing of them.

#include <cstdint>
#include <vector>

#include "analysis/micro_element_records.h"
#include "analysis/program_records.h"

namespace vornix {

class ReportBuilder;
class WorkerThreads;

// A name in an instruction's list that no micro-operation has.
struct UndefinedOperationRecord {
  InstructionId instruction;
  ListedId listed;
};

// A micro-element defined again: `later` and `earlier` index the block's record table (the
// instructions, operations or conditions), `earlier` being the definition just before.
struct DuplicateDefinitionRecord {
  ProgramBlock block;
  std::uint32_t later;
  std::uint32_t earlier;
};

struct DefinitionFindings {
  std::vector<UndefinedOperationRecord> undefined;    // in the order listed
  std::vector<DuplicateDefinitionRecord> duplicates;  // by block, then in text order
  std::vector<OperationId> unused;                    // in text order
};

// One pass over the instructions' lists and one over each block, through the operation slots:
// after the link stage. The passes run in ranges on up to `threads` threads (the helpers of
// `workers` when given); the findings are the same on any number.
DefinitionFindings checkDefinitions(const ReportBuilder& store, unsigned threads = 1,
                                    WorkerThreads* workers = nullptr);

}  // namespace vornix
