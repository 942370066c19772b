#include "driver/log_location.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(LogPath, EachLocationForPlainAndFolderedBaseNames) {
  struct Case {
    std::string baseName;
    LogLocation location;
    std::optional<std::string> path;
  };
  const Case cases[] = {
      {"prog", {}, "prog.log"},
      {"../d/prog", {}, "../d/prog.log"},
      {"../d/prog", {std::nullopt, "logs", false}, "logs/prog.log"},
      {"src/a/p1", {std::nullopt, "/tmp/logs/", false}, "/tmp/logs/p1.log"},
      {"src/a/p1", {"out.log", "logs", false}, "out.log"},
      {"src/a/p1", {"out.log", "logs", true}, std::nullopt},
      {"prog", {std::nullopt, std::nullopt, true}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(logPath(c.baseName, c.location), c.path) << c.baseName;
}

}  // namespace
}  // namespace vornix
