#include "analysis/operation_slots.h"

#include <algorithm>
#include <charconv>

#include "analysis/program_records.h"
#include "common/radix_sort.h"

namespace vornix {
namespace {

// The dense part by number never exceeds this many slots per operation (names far above the
// count of operations go by symbol).
constexpr std::size_t kDenseSpread = 2;
constexpr std::size_t kDenseSlack = 1024;

// Names agree on their letter; the key orders the digits after it: each of the first 16 is a
// nibble holding 1 + its value, a missing one 0, so a shorter name sorts before a longer one it
// begins. Short names leave the low nibbles empty, which the sort then skips.
constexpr std::size_t kKeyDigits = 16;

std::uint64_t nameKey(std::string_view digits) {
  std::uint64_t key = 0;
  for (std::size_t i = 0; i < kKeyDigits; ++i) {
    const std::uint64_t digit =
        i < digits.size() ? static_cast<std::uint64_t>(digits[i] - '0') + 1 : 0;
    key = (key << 4) | digit;
  }
  return key;
}

bool isDenseName(Symbol name) {
  return name.isNumbered() && name.letter() == 'y';
}

}  // namespace

void OperationSlots::build(const ProgramRecords& records, const SymbolTable& symbols) {
  const std::size_t count = records.operations.size();
  std::size_t highest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Symbol name = records.operations[idAt<OperationId>(i)].name;
    if (isDenseName(name)) highest = std::max<std::size_t>(highest, name.number() + 1);
  }
  byNumber_.assign(std::min(highest, kDenseSpread * count + kDenseSlack), kFree);
  for (std::size_t i = 0; i < count; ++i) {
    const OperationId id = idAt<OperationId>(i);
    const Symbol name = records.operations[id].name;
    if (isDenseName(name) && name.number() < byNumber_.size()) {
      byNumber_[name.number()] = id;
    } else {
      bySymbol_.set(name, static_cast<std::uint32_t>(id));
    }
  }

  std::vector<KeyedValue> keyed;
  for (std::size_t i = 0; i < count; ++i) {
    const OperationId id = idAt<OperationId>(i);
    const Symbol name = records.operations[id].name;
    if (find(name) != id) continue;  // a later operation took the name
    keyed.push_back({nameKey(symbols.text(name).view().substr(1)), static_cast<std::uint32_t>(id)});
  }
  radixSort(keyed);

  // Names longer than the key share it with their prefixes: such runs go by their full text.
  auto textOf = [&](const KeyedValue& item) {
    return symbols.str(records.operations[static_cast<OperationId>(item.value)].name);
  };
  for (auto run = keyed.begin(); run != keyed.end();) {
    auto end =
        std::find_if(run, keyed.end(), [&](const auto& item) { return item.key != run->key; });
    if (end - run > 1) {
      std::sort(run, end, [&](const auto& a, const auto& b) { return textOf(a) < textOf(b); });
    }
    run = end;
  }
  order_.reserve(keyed.size());
  for (const KeyedValue& item : keyed) order_.push_back(static_cast<OperationId>(item.value));
}

std::optional<OperationId> OperationSlots::find(Symbol name) const {
  if (isDenseName(name) && name.number() < byNumber_.size()) {
    const OperationId id = byNumber_[name.number()];
    if (id == kFree) return std::nullopt;
    return id;
  }
  if (bySymbol_.size() == 0) return std::nullopt;
  auto found = bySymbol_.find(name);
  if (!found) return std::nullopt;
  return static_cast<OperationId>(*found);
}

}  // namespace vornix
