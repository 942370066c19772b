/*
 * Checks the lookup of specification files and folders against an in-memory file system. The cases
 * cover a file search in one directory, the step from a directory to its parent, and a folder
 * search that climbs from a starting directory. Both searches ignore the case of the entries'
 * names and give back the spelling on disk. The folder search reports its result by rewriting the
 * directory string passed in, so the tests check that string after failures as well.
 */
#include "specification/spec_locator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/file_system.h"
#include "support/fake_file_system.h"

namespace vornix::testing {
namespace {

TEST(FindFileInDirectory, MatchesLowerCasedFileEntriesAndReturnsTheRealName) {
  FakeFileSystem fs;
  fs.addFile("/w/Cpu.SPEC");
  fs.addFile("/w/alu.spec");
  fs.addDirectory("/w/dir.spec");
  fs.addSpecialFile("/w/fifo.spec");
  fs.addFile("/w/sub/inner.spec");
  fs.addFile("/w/twice/CPU.spec");
  // Both entries match "cpu.spec" once lower-cased; the expected "CPU.spec" shows that an exact
  // spelling gets no preference.
  fs.addFile("/w/twice/cpu.spec");
  fs.addUnreadableDirectory("/locked");

  struct Case {
    const char* fileName;
    const char* directory;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"cpu.spec", "/w", "Cpu.SPEC"},          {"alu.spec", "/w/", "alu.spec"},
      {"dir.spec", "/w/", std::nullopt},       {"fifo.spec", "/w/", std::nullopt},
      {"sub/inner.spec", "/w/", std::nullopt}, {"inner.spec", "/w/", std::nullopt},
      {"cpu.spec", "/w/twice/", "CPU.spec"},   {"cpu.spec", "/locked/", std::nullopt},
      {"cpu.spec", "/missing/", std::nullopt},
  };
  for (const Case& c : cases) {
    std::string directory = c.directory;
    EXPECT_EQ(findFileInDirectory(fs, c.fileName, directory), c.expected)
        << c.fileName << " in " << c.directory;
    // Only the first case passes a directory without its final slash, so it alone shows that the
    // call appends one.
    EXPECT_EQ(directory.back(), '/');
  }
}

TEST(ParentDirectory, DropsTheLastComponentAndKeepsTheRoot) {
  const std::pair<const char*, const char*> cases[] = {
      {"/work/cpu/", "/work/"},
      {"/work/", "/"},
      {"/", "/"},
  };
  for (const auto& [path, parent] : cases) {
    std::string text = path;
    parentDirectory(text);
    EXPECT_EQ(text, parent) << path;
  }
}

class FindFolderUpwardTest : public ::testing::Test {
 protected:
  FindFolderUpwardTest() : fs_("/a/b/c") { fs_.addDirectory("/a/b/c"); }

  // The resulting directory, or "" when the search fails (the directory is then unchanged).
  std::string search() {
    std::string directory = "/a/b/c/";
    if (findFolderUpward(fs_, directory, "spec")) return directory;
    EXPECT_EQ(directory, "/a/b/c/");
    return "";
  }

  FakeFileSystem fs_;
};

TEST(FindFolderUpward, UnreadableCurrentDirectoryFindsNothing) {
  FakeFileSystem fs("");
  fs.addDirectory("/spec");
  std::string directory = "/";
  EXPECT_FALSE(findFolderUpward(fs, directory, "spec"));
  EXPECT_EQ(directory, "/");
}

TEST_F(FindFolderUpwardTest, FindsTheFolderOnEachOfThreeLevels) {
  // From /a/b/c/ the three levels are /a/b/c, /a/b and /a; the root would be a fourth, so this
  // folder is not found.
  fs_.addDirectory("/spec");
  EXPECT_EQ(search(), "");
  fs_.addDirectory("/a/Spec");
  EXPECT_EQ(search(), "/a/Spec/");
  // /a/Spec still exists, so this result shows that the nearer level wins.
  fs_.addDirectory("/a/b/spec");
  EXPECT_EQ(search(), "/a/b/spec/");
  fs_.addDirectory("/a/b/c/SPEC");
  EXPECT_EQ(search(), "/a/b/c/SPEC/");
}

TEST_F(FindFolderUpwardTest, TakesDirectoriesOnlyInListingOrder) {
  fs_.addFile("/a/b/c/spec");
  fs_.addDirectory("/a/b/c/specs");
  fs_.addDirectory("/a/b/sPec");
  fs_.addDirectory("/a/b/spec");
  EXPECT_EQ(search(), "/a/b/sPec/");
}

TEST_F(FindFolderUpwardTest, PassesOverLevelsThatCannotBeListed) {
  // An unreadable level is skipped but still counts: /a is the third and last one tried.
  fs_.addUnreadableDirectory("/a/b/c");
  fs_.addUnreadableDirectory("/a/b");
  fs_.addDirectory("/a/b/spec");
  fs_.addDirectory("/a/spec");
  EXPECT_EQ(search(), "/a/spec/");
}

TEST(FindFolderUpward, ListsTheRootAgainAtTheTop) {
  FakeFileSystem fs("/a");
  fs.addDirectory("/a");
  fs.addDirectory("/spec");
  std::string directory = "/a/";
  EXPECT_TRUE(findFolderUpward(fs, directory, "spec"));
  EXPECT_EQ(directory, "/spec/");

  FakeFileSystem root("/");
  // Only direct children of a level count, so a match inside /x is not found.
  root.addDirectory("/x/spec");
  directory = "/";
  EXPECT_FALSE(findFolderUpward(root, directory, "spec"));
  root.addDirectory("/Spec");
  EXPECT_TRUE(findFolderUpward(root, directory, "spec"));
  EXPECT_EQ(directory, "/Spec/");
}

}  // namespace
}  // namespace vornix::testing
