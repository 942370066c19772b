#include "common/nearest_name.h"

#include <gtest/gtest.h>

#include <string>

namespace vornix {
namespace {

TEST(NameDistanceTest, CountsEditsAndTranspositionsIgnoringCase) {
  struct Case {
    const char* a;
    const char* b;
    std::size_t distance;
  };
  const Case cases[] = {
      {"acc", "acc", 0},           {"acc", "ACC", 0}, {"acc", "ac", 1},
      {"acc", "accu", 1},          {"acc", "abc", 1}, {"acc", "cac", 1},
      {"data_out", "dtaa_out", 1}, {"mdr", "pc", 3},  {"", "abc", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(nameDistance(c.a, c.b, 5), c.distance) << c.a << c.b;
  EXPECT_EQ(nameDistance("a", "abcdefgh", 2), 3u);  // stops at the limit
  // Names longer than the rows kept on the stack.
  const std::string longName(100, 'r');
  EXPECT_EQ(nameDistance(longName, longName + "eg", 5), 2u);
  EXPECT_EQ(nameDistance(longName + "ab", longName + "BA", 5), 1u);
}

TEST(NearestNameTest, SuggestsOnlyCloseNamesAndPrefersTheFirstOfEqualOnes) {
  NearestName flags("flgas");
  for (const char* name : {"acc", "flag", "flags", "fags"}) flags.offer(name);
  EXPECT_EQ(flags.nearest(), "flags");

  NearestName far("pc");
  for (const char* name : {"acc", "mdr", "ir"}) far.offer(name);
  EXPECT_FALSE(far.nearest());  // "ir" is two edits from a two-letter name

  NearestName cased("ACC");
  for (const char* name : {"acd", "acc"}) cased.offer(name);
  EXPECT_EQ(cased.nearest(), "acc");
}

}  // namespace
}  // namespace vornix
