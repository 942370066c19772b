#include "common/file_system.h"
#include "support/fake_file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vornix {
namespace {

std::vector<std::string> namesOf(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) {
    names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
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
  void TearDown() override { std::filesystem::remove_all(root_); }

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
            (std::vector<std::string>{"A.txt", "b.txt", "dangling", "link-dir/", "sub/"}));
  EXPECT_TRUE(fs.isDirectory(root_ + "/link-dir"));
  EXPECT_FALSE(fs.isDirectory(root_ + "/b.txt"));
  EXPECT_FALSE(fs.listDirectory(root_ + "/b.txt"));
  EXPECT_FALSE(fs.listDirectory(root_ + "/missing"));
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
}  // namespace vornix
