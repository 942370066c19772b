#include "analysis/program_records.h"

namespace vornix {

void ProgramRecords::keep(ProgramBlock block) {
  kept_[static_cast<std::size_t>(block)] = true;
  keptOperands_ = operands.nextFree();
  keptForms_ = forms.nextFree();
  keptRanges_ = bitRanges.nextFree();
}

void ProgramRecords::dropPending() {
  if (!kept(ProgramBlock::Instructions)) {
    instructions.truncate(InstructionId{});
    listed.truncate(ListedId{});
  }
  if (!kept(ProgramBlock::Operations)) operations.truncate(OperationId{});
  if (!kept(ProgramBlock::Conditions)) conditions.truncate(ConditionId{});
  operands.truncate(keptOperands_);
  forms.truncate(keptForms_);
  bitRanges.truncate(keptRanges_);
}

}  // namespace vornix
