#include "driver/document_target.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/error.h"
#include "driver/earlier_files.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs in a folder of its own on the real file system.
class DocumentTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vornix-documents-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Writes `text` as the document at `name` and puts it in place, what it replaces held by
  // `earlier`.
  void writeDocument(const std::string& name, const std::string& text, EarlierFiles& earlier) {
    std::ostringstream out;
    DocumentTarget target((folder_ / name).string(), out);
    target.stream() << text;
    target.finish();
    target.commit(&earlier);
  }

  fs::path folder_;
};

// An earlier document held while its replacement goes in place: the rename drops only its name,
// the new bytes are in place at once, and a reader of the earlier file keeps what it read from.
// A symbolic link is replaced, never followed, and letting the earlier files go changes nothing.
TEST_F(DocumentTargetTest, ReplacesEarlierFilesHeldUntilTheyAreLetGo) {
  std::ofstream(folder_ / "o.json") << "earlier json";
  std::ofstream(folder_ / "kept.txt") << "kept";
  fs::create_symlink("kept.txt", folder_ / "o.sarif");
  std::ifstream reader(folder_ / "o.json");
  {
    EarlierFiles earlier;
    writeDocument("o.json", "new json", earlier);
    writeDocument("o.sarif", "new sarif", earlier);
    writeDocument("fresh.json", "fresh", earlier);
    EXPECT_EQ(contents(folder_ / "o.json"), "new json");
    earlier.release();
    EXPECT_EQ(contents(folder_ / "o.json"), "new json");
  }
  std::string earlierText;
  std::getline(reader, earlierText);
  EXPECT_EQ(earlierText, "earlier json");
  EXPECT_FALSE(fs::is_symlink(folder_ / "o.sarif"));
  EXPECT_EQ(contents(folder_ / "o.sarif"), "new sarif");
  EXPECT_EQ(contents(folder_ / "kept.txt"), "kept");
  EXPECT_EQ(contents(folder_ / "fresh.json"), "fresh");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder_)) ++files;
  EXPECT_EQ(files, 4u);  // no temporary file left beside them
}

}  // namespace
}  // namespace vornix
