#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/chunked_vector.h"
#include "common/text_arena.h"

namespace vornix {

// One text of a program (a name, a number, a constant) as 32 bits. The canonical element names
// x<n> and y<n> (n below 2^30, written without leading zeros) carry their letter and number
// in the value itself and need no table entry; every other text is an entry of the program's
// SymbolTable. Two symbols of one table are equal exactly when their texts are. A plain value
// (it may stand in a parser's union); Symbol{} is the table's first entry, Symbol::none() no text
// at all (an entry index no table reaches).
class Symbol {
 public:
  static constexpr std::uint32_t kNumberLimit = std::uint32_t{1} << 30;
  // Entries are numbered below this.
  static constexpr std::uint32_t kEntryLimit = (std::uint32_t{1} << 31) - 1;

  Symbol() = default;
  static constexpr Symbol none() { return Symbol(kEntryLimit); }
  static constexpr Symbol numbered(char letter, std::uint32_t number) {
    return Symbol(kNumberedBit | (letter == 'y' ? kLetterYBit : 0) | number);
  }
  static constexpr Symbol entry(std::uint32_t index) { return Symbol(index); }
  static constexpr Symbol fromBits(std::uint32_t bits) { return Symbol(bits); }

  constexpr bool isNumbered() const { return (bits_ & kNumberedBit) != 0; }
  constexpr char letter() const { return (bits_ & kLetterYBit) != 0 ? 'y' : 'x'; }
  constexpr std::uint32_t number() const { return bits_ & (kNumberLimit - 1); }
  constexpr std::uint32_t index() const { return bits_; }  // only for entries
  constexpr std::uint32_t bits() const { return bits_; }

  friend constexpr bool operator==(Symbol, Symbol) = default;

 private:
  static constexpr std::uint32_t kNumberedBit = std::uint32_t{1} << 31;
  static constexpr std::uint32_t kLetterYBit = std::uint32_t{1} << 30;
  constexpr explicit Symbol(std::uint32_t bits) : bits_(bits) {}

  std::uint32_t bits_;
};

// The text of a symbol, held for as long as this object lives (a numbered name is spelled into
// it; an entry's text points into its table).
class SymbolText {
 public:
  std::string_view view() const {
    return external_ ? std::string_view(external_, length_) : std::string_view(spelled_, length_);
  }

 private:
  friend class SymbolTable;
  const char* external_ = nullptr;
  std::uint32_t length_ = 0;
  char spelled_[12] = {};
};

// Where a text is looked up first. Names (a few hundred distinct ones, used over and over) and
// constants (often each one new) have slot tables of their own, so that the names' table stays
// small enough for the cache; a text is still one symbol whichever group it is entered through.
enum class TextGroup : std::uint8_t { Names = 0, Constants = 1 };

// The texts of one program: open addressing over slots that hold each text's length and first
// eight bytes, so that short texts are told apart without leaving the slot; the texts
// themselves live in an arena.
class SymbolTable {
 public:
  SymbolTable();

  // The symbol of `text`, entered when new.
  Symbol intern(std::string_view text, TextGroup group = TextGroup::Names);
  // The same for the text with every ASCII capital letter lower-cased.
  Symbol internLowered(std::string_view text, TextGroup group = TextGroup::Names);
  // A name token written as a letter followed by digits ("y12", "Y12", "x3"), lower-cased.
  Symbol internName(char letter, std::string_view digits);
  // The symbol of a canonical x<n> or y<n> name, which needs no entry (nor the table).
  static std::optional<Symbol> numberedName(std::string_view text);

  SymbolText text(Symbol symbol) const;
  std::string str(Symbol symbol) const { return std::string(text(symbol).view()); }
  std::size_t entryCount() const { return texts_.size(); }

 private:
  struct Slot {
    std::uint64_t head = 0;    // the text's first eight bytes, zero-padded
    std::uint32_t length = 0;  // of the text
    std::uint32_t entry = 0;   // 1 + the entry's index; 0 for a free slot
  };

  struct Slots {
    std::vector<Slot> slots;
    std::size_t used = 0;
  };

  // A name that starts like x<n> or y<n>, canonical or not.
  [[gnu::noinline]] Symbol internLetterName(std::string_view text, TextGroup group);
  Symbol lookup(std::string_view text, TextGroup group);
  // Enters `text`, new to `group`, into its free `slot` there (out of line: the lookups that
  // find their text stay short).
  [[gnu::noinline]] Symbol enter(Slot& slot, std::string_view text, std::uint64_t hash,
                                 TextGroup group);
  // The slot of `text` in `table`, or the free slot where it belongs.
  Slot& find(Slots& table, std::string_view text, std::uint64_t hash, std::uint64_t head);
  void grow(Slots& table);

  Slots groups_[2];  // by TextGroup
  ChunkedVector<std::string_view> texts_;
  TextArena arena_;
};

}  // namespace vornix
