#include "common/chunked_vector.h"

#include <gtest/gtest.h>

#include <cstdint>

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

}  // namespace
}  // namespace vornix
