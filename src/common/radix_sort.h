#pragma once

#include <cstdint>
#include <vector>

namespace vornix {

// A 64-bit sort key and the 32-bit value it belongs to.
struct KeyedValue {
  std::uint64_t key;
  std::uint32_t value;
};

// Sorts by key, keeping the order of equal keys: least significant digit first, 8 bits a
// pass, and no pass over a digit that all keys share.
void radixSort(std::vector<KeyedValue>& items);

}  // namespace vornix
