#include "common/symbol_map.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(SymbolMap, KeepsTheLastValueOfEverySymbolThroughGrowth) {
  SymbolMap map;
  for (std::uint32_t i = 0; i < 3000; ++i) map.set(Symbol::entry(i), i);
  for (std::uint32_t i = 0; i < 3000; ++i) map.set(Symbol::numbered('y', i), 2 * i);
  map.set(Symbol::entry(7), 70);
  EXPECT_EQ(map.size(), 6000u);
  EXPECT_EQ(map.find(Symbol::entry(7)), 70u);
  EXPECT_EQ(map.find(Symbol::entry(2999)), 2999u);
  EXPECT_EQ(map.find(Symbol::numbered('y', 1500)), 3000u);
  EXPECT_EQ(map.find(Symbol::numbered('x', 1500)), std::nullopt);
  EXPECT_EQ(map.find(Symbol::entry(3000)), std::nullopt);
}

}  // namespace
}  // namespace vornix
