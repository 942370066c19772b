#pragma once

#include <vector>

#include "analysis/micro_element_records.h"
#include "analysis/operand_records.h"
#include "common/symbol_table.h"

namespace vornix {

class ReportBuilder;
class WorkerThreads;

// An operand whose bit number or bit range reaches past the declared width of its element.
struct BitOutsideWidthRecord {
  Symbol element;  // the micro-operation or logical condition
  OperandId site;
  BitRangeId range;
};

// Every such operand of the program's micro-operations and logical conditions, in text order
// within each block. Reported in the findings outputs only. The blocks are checked in ranges on
// up to `threads` threads (the helpers of `workers` when given).
std::vector<BitOutsideWidthRecord> findBitsOutsideWidth(const ReportBuilder& store,
                                                        unsigned threads = 1,
                                                        WorkerThreads* workers = nullptr);

}  // namespace vornix
