#include "common/radix_sort.h"

#include <algorithm>
#include <cstddef>

namespace vornix {
namespace {

constexpr unsigned kDigitBits = 8;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;

std::size_t digitOf(std::uint64_t key, unsigned shift) {
  return static_cast<std::size_t>((key >> shift) & (kBuckets - 1));
}

}  // namespace

void radixSort(std::vector<KeyedValue>& items) {
  if (items.size() < 2) return;
  std::vector<KeyedValue> scratch(items.size());
  std::vector<std::size_t> counts(kBuckets);
  for (unsigned shift = 0; shift < 64; shift += kDigitBits) {
    std::fill(counts.begin(), counts.end(), 0);
    for (const KeyedValue& item : items) ++counts[digitOf(item.key, shift)];
    if (counts[digitOf(items.front().key, shift)] == items.size()) continue;
    std::size_t start = 0;
    for (std::size_t& count : counts) {
      const std::size_t here = count;
      count = start;
      start += here;
    }
    for (const KeyedValue& item : items) scratch[counts[digitOf(item.key, shift)]++] = item;
    items.swap(scratch);
  }
}

}  // namespace vornix
