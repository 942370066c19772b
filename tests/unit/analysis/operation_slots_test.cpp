#include "analysis/operation_slots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "support/store_builder.h"

namespace vornix::testing {
namespace {

std::vector<std::string> namesInOrder(StoreBuilder& builder) {
  std::vector<std::string> names;
  for (OperationId id : builder.store.slots.inNameOrder()) {
    names.push_back(builder.text(builder.store.program.operations[id].name));
  }
  return names;
}

TEST(OperationSlots, ALaterOperationOfTheSameNameTakesTheSlot) {
  StoreBuilder builder;
  for (const char* name : {"y2", "y10", "y2", "y1000000000", "y1000000000", "y007", "y007"}) {
    builder.operation(name, builder.call("g"));
  }
  builder.finishParse();
  EXPECT_EQ(namesInOrder(builder), (std::vector<std::string>{"y007", "y10", "y1000000000", "y2"}));
  const OperationSlots& slots = builder.store.slots;
  EXPECT_EQ(slots.find(builder.store.symbols.intern("y2")), OperationId{2});
  EXPECT_EQ(slots.find(builder.store.symbols.intern("y1000000000")), OperationId{4});
  EXPECT_EQ(slots.find(builder.store.symbols.intern("y007")), OperationId{6});
  for (const char* missing : {"y7", "y3", "y1000000001", "y0", "y2147483648"}) {
    EXPECT_EQ(slots.find(builder.store.symbols.intern(missing)), std::nullopt) << missing;
  }
}

TEST(OperationSlots, NamesAreOrderedByTheirBytes) {
  // Shuffled names of every length, leading zeros, numbers past the canonical range and names
  // longer than the sort key.
  std::vector<std::string> names = {"y0",
                                    "y00",
                                    "y01",
                                    "y1",
                                    "y10",
                                    "y100",
                                    "y1000000",
                                    "y1073741823",
                                    "y1073741824",
                                    "y9",
                                    "y99",
                                    "y999999999999999999",
                                    "y9999999999999999999",
                                    "y99999999999999999990",
                                    "y99999999999999999989",
                                    "y123456789012345678",
                                    "y123456789012345679"};
  for (int i = 2; i < 300; i += 7)
    names.push_back(std::string(1, 'y').append(std::to_string(i * 37)));
  std::vector<std::string> shuffled = names;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
  StoreBuilder builder;
  for (const std::string& name : shuffled) builder.operation(name, builder.call("g"));
  builder.finishParse();
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  EXPECT_EQ(namesInOrder(builder), names);
}

}  // namespace
}  // namespace vornix::testing
