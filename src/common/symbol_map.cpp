#include "common/symbol_map.h"

#include <cassert>

namespace vornix {
namespace {

constexpr std::size_t kInitialSlots = 16;

}  // namespace

SymbolMap::SymbolMap() : slots_(kInitialSlots, Slot{0, kFree}) {}

std::size_t SymbolMap::home(Symbol symbol) const {
  const std::uint64_t mixed = symbol.bits() * 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(mixed >> 32) & (slots_.size() - 1);
}

void SymbolMap::set(Symbol symbol, std::uint32_t value) {
  assert(value != kFree);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = home(symbol);; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.value == kFree) {
      slot = {symbol.bits(), value};
      if (2 * ++size_ > slots_.size()) grow();
      return;
    }
    if (slot.key == symbol.bits()) {
      slot.value = value;
      return;
    }
  }
}

std::optional<std::uint32_t> SymbolMap::find(Symbol symbol) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = home(symbol);; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.value == kFree) return std::nullopt;
    if (slot.key == symbol.bits()) return slot.value;
  }
}

void SymbolMap::grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{0, kFree});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.value == kFree) continue;
    std::size_t at = home(Symbol::fromBits(slot.key));
    while (slots_[at].value != kFree) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace vornix
