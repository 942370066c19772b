#include "analysis/program_records.h"

#include <gtest/gtest.h>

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
  EXPECT_TRUE(program.kept(ProgramBlock::Operations));
  EXPECT_FALSE(program.kept(ProgramBlock::Conditions));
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
