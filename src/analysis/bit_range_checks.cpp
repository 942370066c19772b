#include "analysis/bit_range_checks.h"

#include <algorithm>

#include "analysis/report_builder.h"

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

std::vector<BitOutsideWidthRecord> findBitsOutsideWidth(const ReportBuilder& store) {
  BitRangeCheck check(store);
  for (auto [id, operation] : store.program.operations.enumerate()) {
    check.check(operation.name, operation.body);
  }
  for (auto [id, condition] : store.program.conditions.enumerate()) {
    check.check(condition.name, condition.condition);
  }
  return check.take();
}

}  // namespace vornix
