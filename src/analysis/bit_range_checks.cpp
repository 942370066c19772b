#include "analysis/bit_range_checks.h"

#include <algorithm>

#include "analysis/report_builder.h"
#include "common/parallel_tasks.h"

namespace vornix {
namespace {

class BitRangeCheck {
 public:
  explicit BitRangeCheck(const ReportBuilder& store) : store_(store) {}

  void check(Symbol element, Expression expression) {
    for (OperandId id : ProgramRecords::operandsOf(expression)) {
      const OperandForm form = store_.program.formOf(id);
      const std::optional<BitRangeId> range = form.shape.bitRange();
      if (!range || form.declaration == none<DeclarationId>()) continue;
      if (store_.declarations.isConstant(form.declaration)) continue;
      const std::int32_t width = store_.declarations[form.declaration].width;
      const BitRange& bits = store_.program.bitRanges[*range];
      if (width > 0 && std::max(bits.first, bits.second) >= width) {
        found_.push_back({element, id, *range});
      }
    }
  }

  std::vector<BitOutsideWidthRecord> take() { return std::move(found_); }

 private:
  const ReportBuilder& store_;
  std::vector<BitOutsideWidthRecord> found_;
};

}  // namespace

std::vector<BitOutsideWidthRecord> findBitsOutsideWidth(const ReportBuilder& store,
                                                        unsigned threads, WorkerThreads* workers) {
  constexpr std::size_t kGrain = 4096;
  const ProgramRecords& program = store.program;
  const std::vector<IndexRange> operations =
      splitEvenly(program.operations.size(), 2 * std::size_t{threads}, kGrain);
  const std::vector<IndexRange> conditions =
      splitEvenly(program.conditions.size(), std::size_t{threads}, kGrain);
  std::vector<std::vector<BitOutsideWidthRecord>> parts(operations.size() + conditions.size());
  runTasks(
      parts.size(), threads,
      [&](std::size_t task) {
        BitRangeCheck check(store);
        if (task < operations.size()) {
          for (std::size_t index = operations[task].begin; index < operations[task].end; ++index) {
            const MicroOperationRecord& operation = program.operations[idAt<OperationId>(index)];
            check.check(operation.name, operation.body);
          }
        } else {
          const IndexRange range = conditions[task - operations.size()];
          for (std::size_t index = range.begin; index < range.end; ++index) {
            const LogicalConditionRecord& condition = program.conditions[idAt<ConditionId>(index)];
            check.check(condition.name, condition.condition);
          }
        }
        parts[task] = check.take();
      },
      workers);
  std::vector<BitOutsideWidthRecord> found;
  for (std::vector<BitOutsideWidthRecord>& part : parts) {
    found.insert(found.end(), part.begin(), part.end());
  }
  return found;
}

}  // namespace vornix
