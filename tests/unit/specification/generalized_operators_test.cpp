#include "specification/generalized_operators.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "specification/general_library.h"
#include "support/fake_file_system.h"

namespace vornix::testing {
namespace {

// The folder found from `cwd`, or "" when there is none.
std::string findGeneral(FakeFileSystem& fs) {
  std::string result;
  return findFolderBelowParent(fs, "general", result) ? result : "";
}

TEST(FindFolderBelowParent, StartsAtTheParentOfTheCurrentDirectory) {
  const std::pair<const char*, const char*> cases[] = {
      {"/work/cpu", "/work/general/"},
      {"/work", "/general/"},
      {"/", "/general/"},
  };
  for (const auto& [cwd, expected] : cases) {
    FakeFileSystem fs(cwd);
    fs.addDirectory(cwd);
    fs.addDirectory("/general");
    fs.addDirectory("/work/general");
    EXPECT_EQ(findGeneral(fs), expected) << cwd;
  }
}

TEST(FindFolderBelowParent, ComparesSiblingsBeforeListingChildren) {
  FakeFileSystem fs("/p/cwd");
  fs.addDirectory("/p/cwd/general");
  fs.addDirectory("/p/a/general");
  fs.addDirectory("/p/zz/General");
  // /p/a comes before /p/cwd in listing order, so its child is reached first.
  EXPECT_EQ(findGeneral(fs), "/p/a/general/");
}

TEST(FindFolderBelowParent, SiblingBeatsAFolderInsideTheCurrentDirectory) {
  FakeFileSystem fs("/p/cwd");
  fs.addDirectory("/p/cwd/general");
  fs.addDirectory("/p/zz/GENERAL");
  fs.addDirectory("/p/general");
  EXPECT_EQ(findGeneral(fs), "/p/general/");

  FakeFileSystem inside("/p/cwd");
  inside.addDirectory("/p/cwd/general");
  inside.addDirectory("/p/zz/deeper/general");
  EXPECT_EQ(findGeneral(inside), "/p/cwd/general/");
}

TEST(FindFolderBelowParent, TheCurrentDirectoryItselfMayBeTheFolder) {
  FakeFileSystem fs("/p/General");
  fs.addDirectory("/p/General/general");
  EXPECT_EQ(findGeneral(fs), "/p/General/");
}

TEST(FindFolderBelowParent, SearchesThreeLevelsAndNotFour) {
  FakeFileSystem fs("/p/cwd");
  fs.addDirectory("/p/cwd");
  fs.addDirectory("/p/a/b/c/general");
  EXPECT_EQ(findGeneral(fs), "");
  fs.addDirectory("/p/x/y/general");
  EXPECT_EQ(findGeneral(fs), "/p/x/y/general/");
}

TEST(FindFolderBelowParent, SkipsFilesAndUnreadableDirectories) {
  FakeFileSystem fs("/p/cwd");
  fs.addDirectory("/p/cwd");
  fs.addFile("/p/general");
  fs.addUnreadableDirectory("/p/a");
  fs.addDirectory("/p/a/general");
  EXPECT_EQ(findGeneral(fs), "");
  fs.addDirectory("/p/b/general");
  EXPECT_EQ(findGeneral(fs), "/p/b/general/");
}

TEST(ListFileStems, TakesTxtFilesWithoutRegardToCase) {
  FakeFileSystem fs("/w");
  for (const char* name : {"add.txt", "ADD.txt.bak", "Sub.Fast.txt", "add.old.txt", ".txt",
                           "Mul.TXT", "sqrt.txt~", "notes", "txt"}) {
    fs.addFile(std::string("/w/general/") + name);
  }
  fs.addDirectory("/w/general/x.txt");
  fs.addSpecialFile("/w/general/fifo.txt");  // a FIFO or a device is no operator either
  std::vector<std::string> names{"kept"};
  listFileStems(fs, "txt", "/w/general/", names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "txt", "mul", "sub", "add", "add"}));
  EXPECT_EQ(fs.currentDirectory(), "/w");

  std::vector<std::string> none;
  listFileStems(fs, "txt", "/w/missing/", none);
  EXPECT_TRUE(none.empty());
}

TEST(GeneralLibrary, ListsTheOperatorFilesOfTheFolderFound) {
  FakeFileSystem fs("/p/cwd");
  fs.addFile("/p/cwd/general/add.txt");
  fs.addFile("/p/cwd/general/add.old.txt");
  fs.addFile("/p/cwd/general/Sub.TXT");
  GeneralLibrary library = loadGeneralLibrary(fs);
  EXPECT_EQ(library.folder, "/p/cwd/general/");
  EXPECT_EQ(library.operators, (std::vector<std::string>{"sub", "add", "add"}));
  EXPECT_EQ(library.names, (std::set<std::string>{"add", "sub"}));
  EXPECT_TRUE(library.contains("sub"));
  EXPECT_FALSE(library.contains("Sub"));
}

TEST(GeneralLibrary, UnreadableCurrentDirectorySearchesNothing) {
  FakeFileSystem fs("");
  fs.addFile("/general/add.txt");
  GeneralLibrary library = loadGeneralLibrary(fs);
  EXPECT_EQ(library.folder, "");
  EXPECT_TRUE(library.operators.empty());
}

TEST(GeneralLibrary, NoFolderGivesAnEmptyLibrary) {
  FakeFileSystem fs("/p/cwd");
  fs.addFile("/p/cwd/add.txt");
  GeneralLibrary library = loadGeneralLibrary(fs);
  EXPECT_EQ(library.folder, "");
  EXPECT_TRUE(library.operators.empty());
  EXPECT_TRUE(library.names.empty());
}

}  // namespace
}  // namespace vornix::testing
