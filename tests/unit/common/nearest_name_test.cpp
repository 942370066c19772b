#include "common/nearest_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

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

// Names over a few letters of both cases and digits, so that many are close to each other.
std::string randomName(std::mt19937& generator) {
  static constexpr char kLetters[] = "aAbBy0123";
  std::uniform_int_distribution<std::size_t> length(0, 12);
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::string name(length(generator), ' ');
  for (char& c : name) c = kLetters[letter(generator)];
  return name;
}

// The letter counts never exceed the distance, and the search that skips candidates by them
// still finds the first of the nearest close candidates, as comparing every one would.
TEST(NearestNameTest, SkippingByLetterCountsFindsWhatComparingEveryCandidateFinds) {
  std::mt19937 generator(7);
  for (int round = 0; round < 300; ++round) {
    const std::string name = randomName(generator);
    std::vector<std::string> candidates(40);
    for (std::string& candidate : candidates) candidate = randomName(generator);
    NearestName nearest(name);
    std::optional<std::string> expected;
    std::size_t best = closeDistance(name) + 1;
    for (const std::string& candidate : candidates) {
      const std::size_t distance = nameDistance(name, candidate, 20);
      EXPECT_LE(NameLetters(name).leastDistance(NameLetters(candidate)), distance)
          << name << " " << candidate;
      nearest.offer(candidate);
      if (candidate == name || distance >= best) continue;
      best = distance;
      expected = candidate;
    }
    EXPECT_EQ(nearest.nearest(), expected) << name;
  }
}

}  // namespace
}  // namespace vornix
