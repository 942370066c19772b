/*
 * Checks which specification file is chosen for a document's folder: by search when no option is
 * given, otherwise from a name or a path. A choice carries either a path or a problem text for the
 * user, and the tests look at both on a fake file system.
 */
#include "lsp/workspace/specification_discovery.h"

#include <gtest/gtest.h>

#include "common/file_system.h"
#include "support/fake_file_system.h"

namespace vornix::testing {
namespace {

// The documents live in /w/a/b/prog; the tree around them varies per case.
class ChooseSpecificationTest : public ::testing::Test {
 protected:
  ChooseSpecificationTest() : fs_("/elsewhere") { fs_.addDirectory("/w/a/b/prog"); }

  SpecificationChoice choose(const std::string& option = "") {
    return chooseSpecification(fs_, "/w/a/b/prog", option);
  }

  FakeFileSystem fs_;
};

// Candidates are added from the farthest to the nearest, and each new one must win over those
// still present.
TEST_F(ChooseSpecificationTest, TakesTheOnlySpecInTheFolderThenInTheNearestSpecFolder) {
  fs_.addFile("/w/a/spec/far.spec");
  EXPECT_EQ(choose().path, "/w/a/spec/far.spec");  // grandparent's spec folder
  fs_.addFile("/w/a/b/prog/spec/near.SPEC");
  EXPECT_EQ(choose().path, "/w/a/b/prog/spec/near.SPEC");
  fs_.addFile("/w/a/b/prog/cpu.spec");
  fs_.addDirectory("/w/a/b/prog/dir.spec");
  EXPECT_EQ(choose().path, "/w/a/b/prog/cpu.spec");  // the folder itself; directories do not count
}

TEST_F(ChooseSpecificationTest, ExplainsNoneAndSeveralAndHowToChoose) {
  SpecificationChoice none = choose();
  EXPECT_TRUE(none.path.empty());
  EXPECT_NE(none.problem.find("No specification file"), std::string::npos) << none.problem;
  EXPECT_NE(none.problem.find("\"specification\""), std::string::npos) << none.problem;

  fs_.addDirectory("/w/a/b/spec");  // an empty spec folder hides any farther one
  fs_.addFile("/w/a/spec/far.spec");
  // The search stops at the nearest spec folder, so far.spec is not found although it exists.
  EXPECT_NE(choose().problem.find("/w/a/b/spec/ holds no .spec file"), std::string::npos);

  fs_.addFile("/w/a/b/prog/one.spec");
  fs_.addFile("/w/a/b/prog/two.spec");
  SpecificationChoice several = choose();
  EXPECT_TRUE(several.path.empty());
  EXPECT_NE(several.problem.find("(one.spec, two.spec)"), std::string::npos) << several.problem;
  EXPECT_NE(several.problem.find("\"specification\""), std::string::npos);
  // The same two files are no obstacle once the option names one of them.
  EXPECT_EQ(choose("two").path, "/w/a/b/prog/two.spec");
}

TEST_F(ChooseSpecificationTest, ResolvesANameAsTheCommandLineDoes) {
  fs_.addFile("/w/a/b/prog/Cpu.Spec");
  fs_.addFile("/w/a/spec/alu.spec");
  fs_.addDirectory("/w/a/b/spec");
  // Names match in any case, and the extension .xml is replaced by .spec. For alu the result is a
  // path that does not exist, since the file lies only in the farther /w/a/spec.
  const std::pair<const char*, const char*> cases[] = {
      {"cpu", "/w/a/b/prog/Cpu.Spec"},
      {"CPU.xml", "/w/a/b/prog/Cpu.Spec"},
      {"alu", "/w/a/b/spec/alu.spec"},  // the nearest spec folder, even without the file
  };
  for (const auto& [option, path] : cases) EXPECT_EQ(choose(option).path, path) << option;
}

TEST_F(ChooseSpecificationTest, TakesAPathAsGiven) {
  EXPECT_EQ(choose("/x/y.spec").path, "/x/y.spec");
  // A relative path is joined to the document's folder and its ".." is kept. Neither file exists
  // here, so existence is not checked at this stage.
  EXPECT_EQ(choose("../specs/y.spec").path, "/w/a/b/prog/../specs/y.spec");
}

// Unlike alu above, there is no spec folder at all to build a path from.
TEST_F(ChooseSpecificationTest, ANameThatIsNowhereIsAProblem) {
  SpecificationChoice missing = choose("cpu");
  EXPECT_TRUE(missing.path.empty());
  EXPECT_NE(missing.problem.find("cpu.spec"), std::string::npos) << missing.problem;
}

}  // namespace
}  // namespace vornix::testing
