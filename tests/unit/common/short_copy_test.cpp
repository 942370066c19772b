#include "common/short_copy.h"

#include <gtest/gtest.h>

#include <string>

namespace vornix {
namespace {

TEST(CopyShort, CopiesEveryLengthExactlyAndTouchesNothingAround) {
  std::string source(40, '\0');
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = static_cast<char>('a' + i % 26);
  for (std::size_t length = 0; length <= 33; ++length) {
    for (std::size_t from = 0; from < 3; ++from) {
      std::string target(48, '#');
      copyShort(target.data() + 4, source.data() + from, length);
      const std::string expected =
          std::string(4, '#') + source.substr(from, length) + std::string(44 - length, '#');
      EXPECT_EQ(target, expected) << "length " << length << " from " << from;
    }
  }
}

}  // namespace
}  // namespace vornix
