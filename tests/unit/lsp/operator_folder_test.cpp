/*
 * Checks, on a fake file system, that the operator folder is found from the folder of a document
 * and that its text files are listed under lower-case operator names.
 */
#include "lsp/workspace/operator_folder.h"

#include <gtest/gtest.h>

#include "common/file_system.h"
#include "support/fake_file_system.h"

namespace vornix::testing {
namespace {

TEST(OperatorFolder, FindsTheGeneralFolderFromTheDocumentAndTiesNamesToFiles) {
  FakeFileSystem fs("/elsewhere");
  fs.addDirectory("/w/proj/prog");
  fs.addFile("/w/proj/General/Add.txt");
  fs.addFile("/w/proj/General/add.old.txt");
  fs.addFile("/w/proj/General/halt.bak");
  fs.addFile("/w/proj/General/halt.TXT");
  fs.addDirectory("/w/proj/General/dir.txt");
  fs.addFile("/w/proj/prog/general/inner.txt");  // inside the folder: found later than a sibling

  OperatorFolder folder = findOperatorFolder(fs, "/w/proj/prog");
  EXPECT_EQ(folder.library.folder, "/w/proj/General/");
  // Keys are lower case while the paths keep their spelling, and .TXT counts as well as .txt. The
  // names add.old.txt and halt.bak and the directory dir.txt give no entry.
  const std::map<std::string, std::string> files = {{"add", "/w/proj/General/Add.txt"},
                                                    {"halt", "/w/proj/General/halt.TXT"}};
  EXPECT_EQ(folder.files, files);
}

TEST(OperatorFolder, IsEmptyWithoutAGeneralFolder) {
  // No folder is a normal result, not an error: both parts simply stay empty.
  FakeFileSystem fs;
  fs.addDirectory("/w/proj/prog");
  OperatorFolder folder = findOperatorFolder(fs, "/w/proj/prog");
  EXPECT_TRUE(folder.library.folder.empty());
  EXPECT_TRUE(folder.files.empty());
}

}  // namespace
}  // namespace vornix::testing
