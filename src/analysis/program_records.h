#pragma once

#include <cstdint>

#include "analysis/micro_element_records.h"
#include "analysis/operand_records.h"
#include "common/id_table.h"

namespace vornix {

// The three blocks of a micro-program.
enum class ProgramBlock : std::uint8_t { Instructions, Operations, Conditions };

// Everything one program's parse built, one table per record family. The records of a block
// are pending until the parse completes the block; a parse that gives up before that leaves
// nothing of the block (dropPending), as if it had never been read.
class ProgramRecords {
 public:
  IdTable<OperandId, Operand> operands;
  IdTable<OperandFormId, OperandForm> forms;  // of the operands not used whole
  IdTable<BitRangeId, BitRange> bitRanges;
  IdTable<InstructionId, MicroInstructionRecord> instructions;
  IdTable<ListedId, ListedOperation> listed;
  IdTable<OperationId, MicroOperationRecord> operations;
  IdTable<ConditionId, LogicalConditionRecord> conditions;

  // A new operand.
  OperandId addOperand(Symbol name, std::uint32_t offset, DeclarationId declaration,
                       OperandShape shape) {
    const OperandDetail detail = shape == OperandShape::Whole
                                     ? OperandDetail::whole(declaration)
                                     : OperandDetail::shaped(forms.append({declaration, shape}));
    return operands.append({name, offset, detail});
  }
  OperandForm formOf(OperandId operand) const {
    const OperandDetail detail = operands[operand].detail;
    if (detail.isWhole()) return {detail.declaration(), OperandShape::Whole};
    return forms[detail.form()];
  }
  DeclarationId declarationOf(OperandId operand) const {
    const OperandDetail detail = operands[operand].detail;
    return detail.isWhole() ? detail.declaration() : forms[detail.form()].declaration;
  }

  // The block's rule is complete: its records stay.
  void keep(ProgramBlock block);
  bool kept(ProgramBlock block) const { return kept_[static_cast<std::size_t>(block)]; }
  // Drops the records of every block that was not kept.
  void dropPending();

  // The operands of an expression, first to last.
  static IdSpan<OperandId> operandsOf(Expression expression) {
    return {expression.first, static_cast<std::uint32_t>(operandCount(expression.kind))};
  }
  // The operand at `position`, below the expression's operand count.
  static OperandId operand(Expression expression, std::size_t position) {
    return operandsOf(expression)[position];
  }

 private:
  bool kept_[3] = {false, false, false};
  OperandId keptOperands_{};
  OperandFormId keptForms_{};
  BitRangeId keptRanges_{};
};

}  // namespace vornix
