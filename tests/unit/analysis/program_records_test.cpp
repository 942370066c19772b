#include "analysis/program_records.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/operation_slots.h"
#include "support/store_builder.h"

namespace vornix::testing {
namespace {

TEST(ProgramRecords, BlocksThatWereNotKeptLeaveNothing) {
  StoreBuilder builder;
  builder.instruction("y1", {"y1", "y2"});
  ProgramRecords& program = builder.store.program;
  program.keep(ProgramBlock::Instructions);
  builder.operation("y1", builder.assign(whole("a"), bits("b", "1", "0")));
  builder.operation("y2", builder.call("g"));
  program.keep(ProgramBlock::Operations);
  builder.condition("x1", builder.compare(whole("a"), bits("b", "3", "0")));
  program.dropPending();

  EXPECT_EQ(program.instructions.size(), 1u);
  EXPECT_EQ(program.listed.size(), 2u);
  EXPECT_EQ(program.operations.size(), 2u);
  EXPECT_EQ(program.conditions.size(), 0u);
  EXPECT_EQ(program.operands.size(), 3u);
  EXPECT_EQ(program.bitRanges.size(), 1u);
  EXPECT_EQ(program.forms.size(), 1u);  // the kept range's, not the dropped one's
  EXPECT_TRUE(program.kept(ProgramBlock::Operations));
  EXPECT_FALSE(program.kept(ProgramBlock::Conditions));
}

TEST(ProgramRecords, EveryOperandGivesBackItsDeclarationAndShape) {
  struct Case {
    DeclarationId declaration;
    OperandShape shape;
  };
  const DeclarationId highest{(std::uint32_t{1} << 31) - 1};
  const Case cases[] = {
      {DeclarationId{0}, OperandShape::Whole},
      {highest, OperandShape::Whole},
      {none<DeclarationId>(), OperandShape::Whole},  // an undeclared name, a callee
      {DeclarationId{3}, OperandShape::OneBit},
      {none<DeclarationId>(), OperandShape::OneBit},
      {highest, OperandShape::range(BitRangeId{0})},
      {DeclarationId{3}, OperandShape::range(BitRangeId{7})},
  };
  ProgramRecords program;
  std::vector<OperandId> ids;
  for (const Case& c : cases)
    ids.push_back(program.addOperand(Symbol::numbered('x', 1), 5, c.declaration, c.shape));
  for (std::size_t at = 0; at < ids.size(); ++at) {
    const OperandForm form = program.formOf(ids[at]);
    EXPECT_EQ(form.declaration, cases[at].declaration) << at;
    EXPECT_EQ(form.shape, cases[at].shape) << at;
    EXPECT_EQ(program.declarationOf(ids[at]), cases[at].declaration) << at;
  }
  EXPECT_EQ(program.forms.size(), 4u);  // whole uses need no form record
}

TEST(ProgramRecords, AnAbandonedInstructionBlockDropsEverything) {
  StoreBuilder builder;
  builder.instruction("y1", {"y1"});
  builder.store.program.dropPending();
  EXPECT_EQ(builder.store.program.instructions.size(), 0u);
  EXPECT_EQ(builder.store.program.listed.size(), 0u);
}

#ifndef NDEBUG
// Debug and sanitizer builds check an operand's position against its expression's form, and
// that the operation slots were linked before they are asked.
TEST(ProgramRecordsDeathTest, OperandsBeyondTheFormAndUnlinkedSlotsStopTheProgram) {
  const Expression assignment{ExpressionKind::Assignment, OperandId{4}};
  EXPECT_EQ(ProgramRecords::operand(assignment, 1), OperandId{5});
  EXPECT_DEATH(static_cast<void>(ProgramRecords::operand(assignment, 2)), "");
  const OperationSlots unlinked;
  EXPECT_DEATH(static_cast<void>(unlinked.find(Symbol::numbered('y', 1))), "");
  EXPECT_DEATH(static_cast<void>(unlinked.inNameOrder()), "");
}
#endif

}  // namespace
}  // namespace vornix::testing
