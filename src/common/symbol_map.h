#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/symbol_table.h"

namespace vornix {

// A map from symbols to 32-bit values: open addressing over the symbols' bits.
class SymbolMap {
 public:
  SymbolMap();

  // Sets the value of `symbol`, replacing any earlier one.
  void set(Symbol symbol, std::uint32_t value);
  std::optional<std::uint32_t> find(Symbol symbol) const;
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::uint32_t key;    // the symbol's bits
    std::uint32_t value;  // kFree: no symbol here
  };
  static constexpr std::uint32_t kFree = 0xFFFFFFFFu;

  std::size_t home(Symbol symbol) const;
  void grow();

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace vornix
