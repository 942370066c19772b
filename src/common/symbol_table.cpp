#include "common/symbol_table.h"

#include <cassert>
#include <charconv>
#include <cstring>
#include <optional>

namespace vornix {
namespace {

constexpr std::size_t kInitialSlots = 256;
constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr std::size_t kLoweredOnStack = 64;

template <class Word>
[[gnu::always_inline]] inline Word load(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The first eight bytes of the text (of its `length` bytes), zero-padded, as one little-endian
// word. Short texts are put together from loads of their own bytes that may overlap: copying a
// few bytes into a word on the stack and loading it back would stall on the store.
[[gnu::always_inline]] inline std::uint64_t wordAt(const char* text, std::size_t length) {
  if (length >= 8) return load<std::uint64_t>(text);
  if (length >= 4) {
    const std::uint64_t low = load<std::uint32_t>(text);
    const std::uint64_t high = load<std::uint32_t>(text + length - 4);
    return low | high << (8 * (length - 4));
  }
  if (length == 0) return 0;
  const auto byte = [&](std::size_t at) {
    return std::uint64_t{static_cast<unsigned char>(text[at])} << (8 * at);
  };
  return byte(0) | byte(length / 2) | byte(length - 1);
}

// The hash of a text whose first eight bytes are `head`, as wordAt gives them.
[[gnu::always_inline]] inline std::uint64_t hashOf(std::string_view text, std::uint64_t head) {
  std::uint64_t hash = (text.size() * kMultiplier ^ head) * kMultiplier;
  hash ^= hash >> 29;
  for (std::size_t at = 8; at < text.size(); at += 8) {
    hash = (hash ^ wordAt(text.data() + at, text.size() - at)) * kMultiplier;
    hash ^= hash >> 29;
  }
  return hash ^ (hash >> 32);
}

std::uint64_t hashOf(std::string_view text) {
  return hashOf(text, wordAt(text.data(), text.size()));
}

// Whether two texts of the same length, above eight bytes and equal in their first eight, are
// equal: word by word, the last word ending with the texts (no call in the probe loop).
bool sameTail(const char* a, const char* b, std::size_t length) {
  for (std::size_t at = 8; at + 8 < length; at += 8) {
    if (load<std::uint64_t>(a + at) != load<std::uint64_t>(b + at)) return false;
  }
  return load<std::uint64_t>(a + length - 8) == load<std::uint64_t>(b + length - 8);
}

// The number of a canonical x<n> or y<n> name from its digits: no leading zero (except "0"
// itself) and below Symbol::kNumberLimit.
std::optional<std::uint32_t> canonicalNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  if (digits.size() > 1 && digits[0] == '0') return std::nullopt;
  std::uint64_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (number >= Symbol::kNumberLimit) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

char lowered(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

SymbolTable::SymbolTable() {
  for (Slots& group : groups_) group.slots.resize(kInitialSlots);
}

std::optional<Symbol> SymbolTable::numberedName(std::string_view text) {
  if (text.size() < 2 || (text[0] != 'x' && text[0] != 'y')) return std::nullopt;
  if (auto number = canonicalNumber(text.substr(1))) return Symbol::numbered(text[0], *number);
  return std::nullopt;
}

Symbol SymbolTable::intern(std::string_view text, TextGroup group) {
  if (text.size() >= 2 && (text[0] == 'x' || text[0] == 'y')) [[unlikely]] {
    return internLetterName(text, group);
  }
  return lookup(text, group);
}

Symbol SymbolTable::internLetterName(std::string_view text, TextGroup group) {
  if (auto number = canonicalNumber(text.substr(1))) return Symbol::numbered(text[0], *number);
  return lookup(text, group);
}

Symbol SymbolTable::internLowered(std::string_view text, TextGroup group) {
  if (text.size() <= kLoweredOnStack) {
    char lower[kLoweredOnStack];
    for (std::size_t i = 0; i < text.size(); ++i) lower[i] = lowered(text[i]);
    return intern(std::string_view(lower, text.size()), group);
  }
  std::string lower(text);
  for (char& c : lower) c = lowered(c);
  return intern(lower, group);
}

Symbol SymbolTable::internName(char letter, std::string_view digits) {
  const char lower = lowered(letter);
  if (auto number = canonicalNumber(digits)) return Symbol::numbered(lower, *number);
  std::string text(1, lower);
  text += digits;
  return lookup(text, TextGroup::Names);
}

inline SymbolTable::Slot& SymbolTable::find(Slots& table, std::string_view text, std::uint64_t hash,
                                            std::uint64_t head) {
  const std::size_t mask = table.slots.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = table.slots[at];
    if (slot.entry == 0) return slot;
    if (slot.head != head || slot.length != text.size()) continue;
    if (text.size() <= 8 || sameTail(texts_[slot.entry - 1].data(), text.data(), text.size())) {
      return slot;
    }
  }
}

[[gnu::always_inline]] inline Symbol SymbolTable::lookup(std::string_view text, TextGroup group) {
  const std::uint64_t head = wordAt(text.data(), text.size());
  const std::uint64_t hash = hashOf(text, head);
  Slot& slot = find(groups_[static_cast<std::size_t>(group)], text, hash, head);
  if (slot.entry != 0) return Symbol::entry(slot.entry - 1);
  return enter(slot, text, hash, group);
}

Symbol SymbolTable::enter(Slot& slot, std::string_view text, std::uint64_t hash, TextGroup group) {
  const std::uint64_t head = wordAt(text.data(), text.size());
  // New to this group: the other group may hold it already.
  std::uint32_t entry = find(groups_[1 - static_cast<std::size_t>(group)], text, hash, head).entry;
  if (entry == 0) {
    assert(texts_.size() < Symbol::kEntryLimit);
    texts_.push_back(arena_.store(text));
    entry = static_cast<std::uint32_t>(texts_.size());
  }
  slot = {head, static_cast<std::uint32_t>(text.size()), entry};
  Slots& own = groups_[static_cast<std::size_t>(group)];
  if (2 * ++own.used > own.slots.size()) grow(own);
  return Symbol::entry(entry - 1);
}

void SymbolTable::grow(Slots& table) {
  std::vector<Slot> old(table.slots.size() * 2);
  old.swap(table.slots);
  const std::size_t mask = table.slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.entry == 0) continue;
    std::size_t at = hashOf(texts_[slot.entry - 1]) & mask;
    while (table.slots[at].entry != 0) at = (at + 1) & mask;
    table.slots[at] = slot;
  }
}

SymbolText SymbolTable::text(Symbol symbol) const {
  SymbolText text;
  if (!symbol.isNumbered()) {
    std::string_view stored = texts_[symbol.index()];
    text.external_ = stored.data();
    text.length_ = static_cast<std::uint32_t>(stored.size());
    return text;
  }
  text.spelled_[0] = symbol.letter();
  auto end =
      std::to_chars(text.spelled_ + 1, text.spelled_ + sizeof text.spelled_, symbol.number());
  text.length_ = static_cast<std::uint32_t>(end.ptr - text.spelled_);
  return text;
}

}  // namespace vornix
