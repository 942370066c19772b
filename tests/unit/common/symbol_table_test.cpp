#include "common/symbol_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornix {
namespace {

TEST(SymbolTable, EqualTextsGiveEqualSymbolsAndTheTextComesBack) {
  SymbolTable table;
  const std::vector<std::string> texts = {
      "acc",         "a", "abcdefgh", "abcdefghi", "abcdefghj", "y007",
      "y1073741824", "x", "y",        "0",         "\"01|\"",   "12345678901234567890"};
  std::vector<Symbol> symbols;
  for (const std::string& text : texts) symbols.push_back(table.intern(text));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(table.intern(texts[i]), symbols[i]) << texts[i];
    EXPECT_EQ(table.str(symbols[i]), texts[i]);
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(symbols[i], symbols[j]) << texts[i];
  }
}

TEST(SymbolTable, TextsThatDifferInOneByteAnywhereAreDifferentSymbols) {
  // Every length up to past four words, each byte changed in turn: the slots keep a text's first
  // word, put together from its bytes, the rest is compared word by word with the last word
  // ending at the text's end, and a mistake in either makes two texts one.
  const std::string base = "abcdefghijklmnopqrstuvwxyz01234567";
  for (std::size_t length = 1; length <= base.size(); ++length) {
    SymbolTable table;
    const std::string text = base.substr(0, length);
    const Symbol symbol = table.intern(text);
    for (std::size_t at = 0; at < length; ++at) {
      std::string changed = text;
      changed[at] = 'Z';
      const Symbol other = table.intern(changed);
      EXPECT_NE(other, symbol) << changed;
      EXPECT_EQ(table.str(other), changed);
    }
    EXPECT_EQ(table.intern(text), symbol) << text;
    EXPECT_EQ(table.intern(text + "Z"), table.intern(text + "Z")) << text;
    EXPECT_NE(table.intern(text + "Z"), symbol) << text;
  }
}

TEST(SymbolTable, CanonicalElementNamesCarryTheirNumberAndNeedNoEntry) {
  SymbolTable table;
  struct Case {
    const char* text;
    char letter;
    std::uint32_t number;
  };
  const Case cases[] = {{"y12", 'y', 12}, {"x0", 'x', 0}, {"y1073741823", 'y', 1073741823}};
  for (const Case& c : cases) {
    Symbol symbol = table.intern(c.text);
    ASSERT_TRUE(symbol.isNumbered()) << c.text;
    EXPECT_EQ(symbol.letter(), c.letter);
    EXPECT_EQ(symbol.number(), c.number);
    EXPECT_EQ(table.str(symbol), c.text);
  }
  EXPECT_EQ(table.entryCount(), 0u);
  // Leading zeros, numbers past the limit and other letters are ordinary entries.
  for (const char* text : {"y00", "y012", "y1073741824", "z12", "x12a"}) {
    EXPECT_FALSE(table.intern(text).isNumbered()) << text;
  }
}

TEST(SymbolTable, NameTokensAndLoweredTextsMeetTheirLowerCaseSpelling) {
  SymbolTable table;
  EXPECT_EQ(table.internName('Y', "12"), table.intern("y12"));
  EXPECT_EQ(table.internName('y', "12"), table.intern("y12"));
  EXPECT_EQ(table.internName('x', "007"), table.intern("x007"));
  EXPECT_EQ(table.internLowered("Data_OUT"), table.intern("data_out"));
  const std::string longName(100, 'Q');
  EXPECT_EQ(table.internLowered(longName), table.intern(std::string(100, 'q')));
}

TEST(SymbolTable, ATextIsOneSymbolWhicheverGroupItIsEnteredThrough) {
  SymbolTable table;
  const Symbol constant = table.intern("abc", TextGroup::Constants);
  const Symbol name = table.intern("abc", TextGroup::Names);
  EXPECT_EQ(name, constant);
  EXPECT_EQ(table.intern("12"), table.intern("12", TextGroup::Constants));
  EXPECT_NE(table.intern("abd", TextGroup::Constants), name);
  EXPECT_EQ(table.entryCount(), 3u);
}

TEST(SymbolTable, ManyTextsSurviveTheTableGrowing) {
  SymbolTable table;
  std::vector<Symbol> symbols;
  auto group = [](int i) { return i % 3 == 0 ? TextGroup::Constants : TextGroup::Names; };
  for (int i = 0; i < 20000; ++i) {
    symbols.push_back(table.intern("name_" + std::to_string(i), group(i)));
  }
  for (int i = 0; i < 20000; ++i) {
    EXPECT_EQ(table.intern("name_" + std::to_string(i), group(i + 1)),
              symbols[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(table.str(symbols[12345]), "name_12345");
  EXPECT_EQ(table.entryCount(), 20000u);
}

}  // namespace
}  // namespace vornix
