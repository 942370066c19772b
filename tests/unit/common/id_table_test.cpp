#include "common/id_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "common/symbol_table.h"

namespace vornix {
namespace {

enum class TestId : std::uint32_t {};

IdTable<TestId, int> tableOf(std::initializer_list<int> values) {
  IdTable<TestId, int> table;
  for (int value : values) table.append(value);
  return table;
}

TEST(IdTable, IdsAndEntriesComeInTableOrderAndNoneIsNoRecord) {
  const IdTable<TestId, int> table = tableOf({10, 20, 30});
  std::vector<std::pair<std::uint32_t, int>> entries;
  for (auto [id, value] : table.enumerate()) entries.emplace_back(indexOf(id), value);
  EXPECT_EQ(entries, (std::vector<std::pair<std::uint32_t, int>>{{0, 10}, {1, 20}, {2, 30}}));

  std::vector<TestId> ids(table.ids().begin(), table.ids().end());
  EXPECT_EQ(ids, (std::vector<TestId>{TestId{0}, TestId{1}, TestId{2}}));
  EXPECT_TRUE(tableOf({}).ids().empty());
  EXPECT_NE(none<TestId>(), TestId{});
  EXPECT_EQ(indexOf(none<TestId>()), UINT32_MAX);
}

TEST(IdSpan, ARunOfConsecutiveIds) {
  const IdSpan<TestId> span = spanFrom(TestId{4}, TestId{7});
  EXPECT_EQ(span.size(), 3u);
  EXPECT_EQ(span[2], TestId{6});
  std::vector<TestId> ids(span.begin(), span.end());
  EXPECT_EQ(ids, (std::vector<TestId>{TestId{4}, TestId{5}, TestId{6}}));
  EXPECT_TRUE(spanFrom(TestId{4}, TestId{4}).empty());
}

TEST(SymbolNone, IsNeitherTheFirstEntryNorAnyText) {
  SymbolTable table;
  EXPECT_NE(Symbol::none(), Symbol{});
  for (const char* text : {"", "a", "y1", "x0", "0"}) EXPECT_NE(table.intern(text), Symbol::none());
  EXPECT_FALSE(Symbol::none().isNumbered());
}

#ifndef NDEBUG
// Debug and sanitizer builds check every id against its table; Release builds do not.
TEST(CheckedIdsDeathTest, MisusedIdsStopTheProgram) {
  const IdTable<TestId, int> table = tableOf({1, 2});
  EXPECT_DEATH(static_cast<void>(table[TestId{2}]), "");
  EXPECT_DEATH(static_cast<void>(table[none<TestId>()]), "");
  EXPECT_DEATH(static_cast<void>(spanFrom(TestId{0}, TestId{2})[2]), "");
}
#endif

}  // namespace
}  // namespace vornix
