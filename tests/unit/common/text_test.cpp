#include "common/text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace vornix {
namespace {

struct TokenCase {
  const char* text;
  const char* separators;
  std::size_t index;
  const char* expected;
};

TEST(NthToken, PicksMaximalRunsAndSkipsLeadingSeparators) {
  const TokenCase cases[] = {
      {"cpu.spec", ".", 0, "cpu"},
      {"cpu", ".", 0, "cpu"},
      {".cpu", ".", 0, "cpu"},
      {"..cpu..old", ".", 1, "old"},
      {"cpu.old.spec", ".", 2, "spec"},
      {"cpu.spec", ".", 2, ""},
      {".", ".", 0, ""},
      {"", ".", 0, ""},
      {"a, b;;c", ",; ", 2, "c"},
      {"Shift.Left.TXT", ".", 0, "Shift"},
  };
  for (const TokenCase& c : cases) {
    EXPECT_EQ(nthToken(c.text, c.separators, c.index), c.expected)
        << "text '" << c.text << "' index " << c.index;
  }
}

TEST(CaseHelpers, ChangeOnlyAsciiLetters) {
  std::string mixed = "Acc_9[Z]az\xC4\xE4@`{";
  std::string lower = mixed;
  toLowerInPlace(lower);
  EXPECT_EQ(lower, "acc_9[z]az\xC4\xE4@`{");
  EXPECT_EQ(lowerCopy("Cpu.SPEC"), "cpu.spec");
}

TEST(WithTrailingSlash, AppendsOneSlashOnlyWhereNoneEnds) {
  EXPECT_EQ(withTrailingSlash("/w/cpu"), "/w/cpu/");
  EXPECT_EQ(withTrailingSlash("/w/cpu/"), "/w/cpu/");
  EXPECT_EQ(withTrailingSlash("/"), "/");
  EXPECT_EQ(withTrailingSlash(""), "/");
}

}  // namespace
}  // namespace vornix
