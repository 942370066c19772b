/*
 * Exercises the check that no output of a run is also another of its files. Path normalization is
 * tested alone, as plain text work. The other tests run in a temporary folder that is made the
 * current directory, so relative names lead to files created just before. A conflict comes back as
 * a sentence naming both files, and an empty optional means that none was found.
 */
#include "driver/output_conflicts.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace vornix {
namespace {

namespace fs = std::filesystem;

TEST(NormalPathTest, IsAbsoluteWithoutDotsOrEmptyParts) {
  EXPECT_EQ(normalPath("prog.log", "/w/d"), "/w/d/prog.log");
  EXPECT_EQ(normalPath("./a//b/../prog.log", "/w/d"), "/w/d/a/prog.log");
  // The first two ".." climb from /w/d to the root; the other two have nothing left to remove and
  // are dropped, which leaves /x.
  EXPECT_EQ(normalPath("../../../../x", "/w/d"), "/x");
  EXPECT_EQ(normalPath("/abs/./y/", "/w/d"), "/abs/y");
  EXPECT_EQ(normalPath("..", "/"), "/");
}

// Runs in a folder of its own on the real file system, so that identities are real.
class OutputConflictsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vornix-conflicts-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the buffer, so pattern holds the real path
    // only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    std::ofstream("prog.txt") << "program";
    std::ofstream("cpu.spec") << "<spec/>";
    std::ofstream("prog.log") << "log";
    fs::create_directory("sub");
    fs::create_symlink("prog.log", "link.json");
  }
  void TearDown() override {
    // The process has to leave the folder first, because its current directory is about to be
    // deleted.
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  std::optional<std::string> conflict(const std::string& json, const std::string& sarif) {
    std::vector<RunFile> inputs{{"program", "prog.txt"}, {"specification file", "cpu.spec"}};
    std::vector<RunFile> outputs{{"log", "prog.log"}, {"--json file", json}};
    // An empty name stands for a run without a --sarif file.
    if (!sarif.empty()) outputs.push_back({"--sarif file", sarif});
    return conflictingOutput(real_, inputs, outputs);
  }

  RealFileSystem real_;
  fs::path folder_;
  fs::path previous_;
};

TEST_F(OutputConflictsTest, AnOutputThatIsAnotherFileOfTheRunIsRefusedNamingBoth) {
  struct Case {
    std::string json, sarif, refusal;
  };
  // The first three rows reach prog.log by its own name, by a longer path and through a symbolic
  // link. In the last row o.json does not exist, so its two spellings can match only as paths, not
  // as a file on disk.
  const Case cases[] = {
      {"prog.log", "", "the --json file 'prog.log' is the log 'prog.log'"},
      {"./sub/../prog.log", "", "the --json file './sub/../prog.log' is the log 'prog.log'"},
      {"link.json", "", "the --json file 'link.json' is the log 'prog.log'"},
      {"prog.txt", "", "the --json file 'prog.txt' is the program 'prog.txt'"},
      {"o.json", "cpu.spec", "the --sarif file 'cpu.spec' is the specification file 'cpu.spec'"},
      {"o.json", "sub/../o.json", "the --sarif file 'sub/../o.json' is the --json file 'o.json'"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> refusal = conflict(c.json, c.sarif);
    ASSERT_TRUE(refusal) << c.json << " " << c.sarif;
    EXPECT_EQ(*refusal, c.refusal);
  }
}

// Two programs' logs that are one file are refused naming both programs, however many files
// the run has.
TEST_F(OutputConflictsTest, TwoProgramsOfOneLogAreNamed) {
  std::vector<RunFile> inputs{{"specification file", "cpu.spec"}};
  std::vector<RunFile> outputs;
  for (int n = 0; n < 500; ++n) {
    outputs.push_back({"log", "logs/p" + std::to_string(n) + ".log", "d/p" + std::to_string(n)});
  }
  EXPECT_FALSE(conflictingOutput(real_, inputs, outputs));
  // Without its "./" this is the log already listed for n = 7, so the refusal names d/p7 and e/p7
  // and quotes the later spelling.
  outputs.push_back({"log", "./logs/p7.log", "e/p7"});
  EXPECT_EQ(conflictingOutput(real_, inputs, outputs),
            "the programs 'd/p7' and 'e/p7' would both write the log './logs/p7.log'");
  outputs.back() = {"log", "prog.log", "prog"};
  EXPECT_EQ(conflictingOutput(real_, {{"program", "prog.log"}}, outputs),
            "the log 'prog.log' is the program 'prog.log'");
}

TEST_F(OutputConflictsTest, FilesOfTheirOwnAndStandardOutputPass) {
  EXPECT_FALSE(conflict("o.json", "o.sarif"));
  EXPECT_FALSE(conflict("-", "-"));  // refused elsewhere: one standard output for two documents
  EXPECT_FALSE(conflict("sub/prog.log", ""));
}

}  // namespace
}  // namespace vornix
