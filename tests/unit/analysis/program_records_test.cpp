#include "analysis/program_records.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace vornix::testing
