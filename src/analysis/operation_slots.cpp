#include "analysis/operation_slots.h"

#include <algorithm>
#include <string>

#include "analysis/program_records.h"

namespace vornix {
namespace {

// The part slotted by number never exceeds this many slots per operation (names far above the
// count of operations go by symbol).
constexpr std::size_t kDenseSpread = 2;
constexpr std::size_t kDenseSlack = 1024;

bool isNumberedOperationName(Symbol name) {
  return name.isNumbered() && name.letter() == 'y';
}

// Calls visit(n) for every n below `limit` in the byte order of their decimal spelling (0, 1,
// 10, 100, 101, ..., 11, ..., 2, ...): the preorder walk of the decimal trie.
template <typename Visit>
void forEachNumberInByteOrder(std::size_t limit, Visit visit) {
  if (limit == 0) return;
  visit(std::size_t{0});
  std::size_t number = 1;
  for (std::size_t visited = 1; visited < limit; ++visited) {
    visit(number);
    if (number * 10 < limit) {
      number *= 10;
      continue;
    }
    while (number % 10 == 9 || number + 1 >= limit) number /= 10;
    ++number;
  }
}

}  // namespace

void OperationSlots::build(const ProgramRecords& records, const SymbolTable& symbols) {
  const std::size_t count = records.operations.size();
  std::size_t highest = 0;
  for (auto [id, operation] : records.operations.enumerate()) {
    const Symbol name = operation.name;
    if (isNumberedOperationName(name)) highest = std::max<std::size_t>(highest, name.number() + 1);
  }
  byNumber_.assign(std::min(highest, kDenseSpread * count + kDenseSlack), none<OperationId>());
  auto byNumber = [&](Symbol name) {
    return isNumberedOperationName(name) && name.number() < byNumber_.size();
  };
  for (auto [id, operation] : records.operations.enumerate()) {
    const Symbol name = operation.name;
    if (byNumber(name)) {
      byNumber_[name.number()] = id;
    } else {
      bySymbol_.set(name, static_cast<std::uint32_t>(id));
    }
  }

  // The names slotted by symbol, sorted by their text, are merged into the numbered ones.
  std::vector<std::pair<std::string, OperationId>> spelled;
  for (auto [id, operation] : records.operations.enumerate()) {
    const Symbol name = operation.name;
    if (!byNumber(name) && slotted(name) == id) spelled.emplace_back(symbols.str(name), id);
  }
  std::sort(spelled.begin(), spelled.end());
  auto next = spelled.begin();
  forEachNumberInByteOrder(byNumber_.size(), [&](std::size_t number) {
    const OperationId id = byNumber_[number];
    if (id == none<OperationId>()) return;
    if (next != spelled.end()) {
      const std::string text = "y" + std::to_string(number);
      while (next != spelled.end() && next->first < text) order_.push_back((next++)->second);
    }
    order_.push_back(id);
  });
  for (; next != spelled.end(); ++next) order_.push_back(next->second);
  built_ = true;
}

std::optional<OperationId> OperationSlots::find(Symbol name) const {
  assert(built_);
  return slotted(name);
}

std::optional<OperationId> OperationSlots::slotted(Symbol name) const {
  if (isNumbered(name)) {
    const OperationId id = byNumber_[name.number()];
    if (id == none<OperationId>()) return std::nullopt;
    return id;
  }
  if (bySymbol_.size() == 0) return std::nullopt;
  auto found = bySymbol_.find(name);
  if (!found) return std::nullopt;
  return static_cast<OperationId>(*found);
}

}  // namespace vornix
