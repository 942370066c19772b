#include "common/chunked_vector.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace vornix {
namespace {

TEST(ChunkedVector, KeepsEveryRecordAcrossChunksAndAfterTruncation) {
  ChunkedVector<std::uint32_t> values;
  const std::size_t count = 3 * ChunkedVector<std::uint32_t>::kPerChunk + 7;
  for (std::size_t i = 0; i < count; ++i) values.push_back(static_cast<std::uint32_t>(i * 3));
  ASSERT_EQ(values.size(), count);
  for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(values[i], i * 3) << i;
  const std::uint32_t* stable = &values[5];
  values.truncate(ChunkedVector<std::uint32_t>::kPerChunk + 1);
  EXPECT_EQ(values.back(), ChunkedVector<std::uint32_t>::kPerChunk * 3);
  values.push_back(99);
  EXPECT_EQ(values.back(), 99u);
  EXPECT_EQ(stable, &values[5]);
  EXPECT_EQ(*stable, 15u);
}

// Joining tables of every shape: empty, within a chunk, on and across chunk boundaries, into a
// table that was truncated (its chunks kept) and twice in a row (the taken-over chunks reused).
TEST(ChunkedVector, AppendJoinsInOrderAndEmptiesTheOther) {
  using Vector = ChunkedVector<std::uint32_t>;
  constexpr std::size_t chunk = Vector::kPerChunk;
  struct Case {
    std::size_t before;
    std::size_t truncatedTo;
    std::size_t first;
    std::size_t second;
  };
  const Case cases[] = {
      {0, 0, 0, 0},
      {0, 0, 5, 0},
      {3, 3, 0, 4},
      {chunk, chunk, chunk, chunk},
      {chunk - 1, chunk - 1, 2, chunk + 1},
      {2 * chunk + 5, chunk + 3, 3 * chunk + 1, 7},
  };
  for (const Case& c : cases) {
    Vector joined;
    std::vector<std::uint32_t> expected;
    for (std::size_t i = 0; i < c.before; ++i) joined.push_back(static_cast<std::uint32_t>(i));
    joined.truncate(c.truncatedTo);
    for (std::size_t i = 0; i < c.truncatedTo; ++i)
      expected.push_back(static_cast<std::uint32_t>(i));
    std::uint32_t next = 1000000;
    for (const std::size_t count : {c.first, c.second}) {
      Vector later;
      for (std::size_t i = 0; i < count; ++i) {
        later.push_back(next);
        expected.push_back(next++);
      }
      joined.append(std::move(later));
      EXPECT_TRUE(later.empty());
    }
    joined.push_back(7);
    expected.push_back(7);
    ASSERT_EQ(joined.size(), expected.size()) << c.before << " " << c.first;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(joined[i], expected[i]) << "case " << c.before << "/" << c.first << " at " << i;
    }
  }
}

}  // namespace
}  // namespace vornix
