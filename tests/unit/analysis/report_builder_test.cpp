#include "analysis/report_builder.h"

#include <gtest/gtest.h>

#include "support/tree_builders.h"

namespace vornix {
namespace {

TEST(ReportBuilder, LaterMicroOperationOfTheSameNameReplacesTheEarlierInByteOrder) {
  ReportBuilder store;
  std::vector<std::unique_ptr<MicroOperation>> list;
  list.push_back(testing::callingOperation("y2"));
  list.push_back(testing::callingOperation("y10"));
  list.push_back(testing::callingOperation("y2"));
  MicroOperation* later = list[2].get();
  store.setMicroOperations(list);

  ASSERT_EQ(store.microOperations.size(), 2u);
  EXPECT_EQ(store.microOperations.begin()->first, "y10");
  EXPECT_EQ(store.microOperations.at("y2").get(), later);
}

TEST(ReportBuilder, TakesTheInstructionAndConditionListsInTextOrder) {
  ReportBuilder store;
  std::vector<std::unique_ptr<MicroInstruction>> instructions;
  instructions.push_back(
      std::make_unique<MicroInstruction>("y2", std::make_unique<std::vector<std::string>>()));
  instructions.push_back(
      std::make_unique<MicroInstruction>("y1", std::make_unique<std::vector<std::string>>()));
  store.setMicroInstructions(instructions);

  EXPECT_TRUE(instructions.empty());
  ASSERT_EQ(store.microInstructions.size(), 2u);
  EXPECT_EQ(store.microInstructions[0]->name, "Y2");
  EXPECT_EQ(store.microInstructions[1]->name, "Y1");
  EXPECT_FALSE(store.syntaxErrors);
}

}  // namespace
}  // namespace vornix
