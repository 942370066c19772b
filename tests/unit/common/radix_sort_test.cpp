#include "common/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vornix {
namespace {

TEST(RadixSort, SortsByKeyAndKeepsTheOrderOfEqualKeys) {
  std::mt19937_64 random(3);
  std::vector<KeyedValue> items;
  for (std::uint32_t i = 0; i < 5000; ++i) {
    // Keys that differ in every 16-bit digit, in one digit only, and not at all.
    const std::uint64_t key = i % 3 == 0 ? random() : (i % 3 == 1 ? (random() % 7) << 40 : 42);
    items.push_back({key, i});
  }
  std::vector<KeyedValue> expected = items;
  std::stable_sort(expected.begin(), expected.end(),
                   [](const KeyedValue& a, const KeyedValue& b) { return a.key < b.key; });
  radixSort(items);
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].key, expected[i].key) << i;
    EXPECT_EQ(items[i].value, expected[i].value) << i;
  }
}

}  // namespace
}  // namespace vornix
