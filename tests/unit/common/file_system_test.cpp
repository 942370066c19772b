#include "common/file_system.h"
#include "support/fake_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/unique_fd.h"

namespace vornix::testing {
namespace {

std::vector<std::string> namesOf(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) {
    // "/" marks a directory, "?" an entry that is neither a directory nor a regular file
    names.push_back(entry.name + (entry.isDirectory ? "/" : entry.isRegularFile ? "" : "?"));
  }
  return names;
}

TEST(FakeFileSystem, ListsDirectChildrenInByteOrderWithImplicitParents) {
  FakeFileSystem fs("/work/cpu");
  fs.addFile("/work/cpu/b.txt");
  fs.addFile("/work/cpu/B.txt");
  fs.addDirectory("/work/cpu/a/");
  fs.addFile("/work/cpu/a/deep.txt");
  fs.addFile("/work/cpu.spec");

  auto entries = fs.listDirectory("/work/cpu/");
  ASSERT_TRUE(entries);
  EXPECT_EQ(namesOf(*entries), (std::vector<std::string>{"B.txt", "a/", "b.txt"}));

  auto root = fs.listDirectory("/");
  ASSERT_TRUE(root);
  EXPECT_EQ(namesOf(*root), (std::vector<std::string>{"work/"}));
  EXPECT_EQ(fs.currentDirectory(), "/work/cpu");
}

TEST(FakeFileSystem, HoldsFileContentsAndSpecialFiles) {
  FakeFileSystem fs("/w");
  fs.addFile("/w/cpu.spec", "<x/>");
  fs.addSpecialFile("/w/pipe");
  auto entries = fs.listDirectory("/w");
  ASSERT_TRUE(entries);
  EXPECT_EQ(namesOf(*entries), (std::vector<std::string>{"cpu.spec", "pipe?"}));
  EXPECT_EQ(fs.readRegularFile("/w/cpu.spec"), "<x/>");
  EXPECT_EQ(fs.readRegularFile("/w/pipe"), std::nullopt);
  EXPECT_EQ(fs.readRegularFile("/w"), std::nullopt);
  EXPECT_EQ(fs.readRegularFile("/w/missing"), std::nullopt);
}

TEST(FakeFileSystem, ReportsUnlistableAndMissingDirectories) {
  FakeFileSystem fs;
  fs.addUnreadableDirectory("/locked");
  fs.addFile("/locked/inside.txt");
  fs.addFile("/plain");

  EXPECT_FALSE(fs.listDirectory("/locked"));
  EXPECT_TRUE(fs.isDirectory("/locked/"));
  EXPECT_FALSE(fs.listDirectory("/plain"));
  EXPECT_FALSE(fs.isDirectory("/plain"));
  EXPECT_FALSE(fs.listDirectory("/missing"));
  EXPECT_FALSE(fs.isDirectory("/missing"));
  EXPECT_TRUE(fs.isDirectory("/"));
}

class RealFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornix-fs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  // rm copes with trees deeper than the longest path the system takes at once.
  void TearDown() override { ASSERT_EQ(std::system(("rm -rf '" + root_ + "'").c_str()), 0); }

  void touch(const std::string& name) { std::ofstream(root_ + "/" + name) << "x"; }

  std::string root_;
};

TEST_F(RealFileSystemTest, ListsSortedAndFollowsSymbolicLinks) {
  std::filesystem::create_directory(root_ + "/sub");
  touch("b.txt");
  touch("A.txt");
  std::filesystem::create_directory_symlink(root_ + "/sub", root_ + "/link-dir");
  std::filesystem::create_symlink(root_ + "/nowhere", root_ + "/dangling");

  RealFileSystem fs;
  auto entries = fs.listDirectory(root_);
  ASSERT_TRUE(entries);
  EXPECT_EQ(namesOf(*entries),
            (std::vector<std::string>{"A.txt", "b.txt", "dangling?", "link-dir/", "sub/"}));
  EXPECT_TRUE(fs.isDirectory(root_ + "/link-dir"));
  EXPECT_FALSE(fs.isDirectory(root_ + "/b.txt"));
  EXPECT_FALSE(fs.listDirectory(root_ + "/b.txt"));
  EXPECT_FALSE(fs.listDirectory(root_ + "/missing"));
}

// Only regular files (or links to them) count as files: a FIFO named like a wanted file must be
// passed over, never opened (opening it would wait for a writer).
TEST_F(RealFileSystemTest, FifosDevicesAndDanglingLinksAreNeitherFilesNorDirectories) {
  touch("plain");
  ASSERT_EQ(mkfifo((root_ + "/pipe").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", root_ + "/device");
  std::filesystem::create_symlink(root_ + "/plain", root_ + "/link");
  std::filesystem::create_symlink(root_ + "/pipe", root_ + "/link-pipe");

  RealFileSystem fs;
  auto entries = fs.listDirectory(root_ + "/");
  ASSERT_TRUE(entries);
  EXPECT_EQ(namesOf(*entries),
            (std::vector<std::string>{"device?", "link", "link-pipe?", "pipe?", "plain"}));
  EXPECT_EQ(fs.readRegularFile(root_ + "/plain"), "x");
  EXPECT_EQ(fs.readRegularFile(root_ + "/link"), "x");
  for (const char* name : {"/pipe", "/link-pipe", "/device", "/missing", ""}) {
    EXPECT_EQ(fs.readRegularFile(root_ + name), std::nullopt) << name;
  }
}

// A current directory whose absolute path is longer than the system takes in one call: the
// listing, the file tests and the reading still work, and the path is still the absolute one.
TEST_F(RealFileSystemTest, PathsLongerThanTheSystemLimitWork) {
  const std::string name(200, 'd');
  UniqueFd restore(open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
  ASSERT_TRUE(restore);
  ASSERT_EQ(chdir(root_.c_str()), 0);
  std::string deep = root_;
  while (deep.size() <= PATH_MAX + name.size()) {
    ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    ASSERT_EQ(chdir(name.c_str()), 0);
    deep += "/" + name;
  }
  std::ofstream("cpu.spec") << "<x/>";
  ASSERT_EQ(mkfifo("pipe.spec", 0600), 0);
  RealFileSystem fs;
  std::string current = fs.currentDirectory();
  ASSERT_EQ(fchdir(restore.get()), 0);

  EXPECT_EQ(current, deep);
  auto entries = fs.listDirectory(deep + "/");
  ASSERT_TRUE(entries);
  EXPECT_EQ(namesOf(*entries), (std::vector<std::string>{"cpu.spec", "pipe.spec?"}));
  EXPECT_EQ(fs.readRegularFile(deep + "/cpu.spec"), "<x/>");
  EXPECT_EQ(fs.readRegularFile(deep + "/pipe.spec"), std::nullopt);
  EXPECT_TRUE(fs.isDirectory(deep));
  EXPECT_FALSE(fs.isDirectory(deep + "/cpu.spec"));
  auto parent = fs.listDirectory(deep.substr(0, deep.rfind('/')));
  ASSERT_TRUE(parent);
  EXPECT_EQ(namesOf(*parent), (std::vector<std::string>{name + "/"}));
}

TEST_F(RealFileSystemTest, CurrentDirectoryIsAbsoluteWithoutTrailingSeparator) {
  RealFileSystem fs;
  std::string current = fs.currentDirectory();
  ASSERT_FALSE(current.empty());
  EXPECT_EQ(current.front(), '/');
  if (current != "/") {
    EXPECT_NE(current.back(), '/');
  }
  EXPECT_EQ(std::filesystem::path(current), std::filesystem::current_path());
}

}  // namespace
}  // namespace vornix::testing
