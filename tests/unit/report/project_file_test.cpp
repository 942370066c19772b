#include "report/project_file.h"

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace vornix::testing {
namespace {

ProjectFileLoad readText(const std::string& text) {
  FakeFileSystem fs;
  fs.addFile("/repo/vornix.toml", text);
  return readProjectFile(fs, "/repo/vornix.toml");
}

TEST(ProjectFile, ReadsEveryKeyAndResolvesPathsAgainstItsFolder) {
  ProjectFileLoad load = readText(
      "specification = \"hw/spec/cpu.spec\"\n"
      "general = \"/abs/general\"\n"
      "fail-on = \"error\"\n"
      "baseline = \"known.baseline\"\n"
      "log-dir = \"build/logs\"\n"
      "[rules]\n"
      "race = \"off\"\n"
      "width-constant = \"error\"\n"
      "width = \"warning\"\n");
  ASSERT_TRUE(load.ok()) << load.error;
  ASSERT_TRUE(load.project);
  const ProjectFile& project = *load.project;
  EXPECT_EQ(project.path, "/repo/vornix.toml");
  EXPECT_EQ(project.specification, "/repo/hw/spec/cpu.spec");
  EXPECT_EQ(project.general, "/abs/general");
  EXPECT_EQ(project.baseline, "/repo/known.baseline");
  EXPECT_EQ(project.logDir, "/repo/build/logs");
  EXPECT_EQ(project.failOn, FailLevel::Error);
  EXPECT_EQ(project.rules, (RuleLevels{{Rule::Race, RuleLevel::Off},
                                       {Rule::WidthConstant, RuleLevel::Error},
                                       {Rule::Width, RuleLevel::Warning}}));
}

TEST(ProjectFile, AnEmptyFileSetsNothing) {
  ProjectFileLoad load = readText("# nothing chosen yet\n");
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_FALSE(load.project->specification);
  EXPECT_FALSE(load.project->failOn);
  EXPECT_TRUE(load.project->rules.empty());
}

// Every problem names the file, the line and the key, and nothing of the file is kept.
TEST(ProjectFile, ProblemsNameFileLineAndKey) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"general = \"g\"\nspec = \"cpu\"\n",
       "/repo/vornix.toml:2: unknown key 'spec' (known: specification, general, baseline, "
       "log-dir, fail-on or [rules])"},
      {"specification = 3\n", "/repo/vornix.toml:1: 'specification' must be a string"},
      {"\n\nlog-dir = \"\"\n", "/repo/vornix.toml:3: 'log-dir' must not be empty"},
      {"fail-on = \"always\"\n",
       "/repo/vornix.toml:1: invalid value 'always' for 'fail-on' (never, error or warning)"},
      {"rules = \"off\"\n",
       "/repo/vornix.toml:1: 'rules' must be a table of RULE = \"LEVEL\" lines"},
      {"[rules]\nrace = \"off\"\nracing = \"off\"\n",
       "/repo/vornix.toml:3: unknown rule 'racing' in [rules]"},
      {"[rules]\nrace = \"loud\"\n",
       "/repo/vornix.toml:2: invalid value 'loud' for 'rules.race' (off, warning or error)"},
      {"rules.width = false\n", "/repo/vornix.toml:1: 'rules.width' must be a string"},
  };
  for (const Case& c : cases) {
    ProjectFileLoad load = readText(c.text);
    EXPECT_EQ(load.error, c.error) << c.text;
    EXPECT_FALSE(load.project) << c.text;
  }
}

TEST(ProjectFile, SyntaxErrorsAndUnreadableFilesAreProblems) {
  ProjectFileLoad broken = readText("general = \"g\"\ngeneral = \"h\"\n");
  EXPECT_EQ(broken.error.rfind("/repo/vornix.toml:2: ", 0), 0u) << broken.error;
  EXPECT_FALSE(readText("specification = \"unterminated\n").ok());

  FakeFileSystem fs;
  fs.addDirectory("/repo/vornix.toml");
  EXPECT_EQ(readProjectFile(fs, "/repo/vornix.toml").error,
            "cannot read the project file '/repo/vornix.toml'");
}

TEST(FindProjectFile, NearestUpwardStoppingAtTheRepositoryRoot) {
  FakeFileSystem fs("/home/u/repo");
  fs.addFile("/home/vornix.toml");
  fs.addDirectory("/home/u/repo/.git");
  fs.addFile("/home/u/repo/vornix.toml");
  fs.addFile("/home/u/repo/src/b/vornix.toml");
  fs.addDirectory("/home/u/repo/src/a/deep");
  fs.addDirectory("/home/u/repo/src/b/vornix.toml.d");

  EXPECT_EQ(findProjectFile(fs, "/home/u/repo/src/a/deep"), "/home/u/repo/vornix.toml");
  EXPECT_EQ(findProjectFile(fs, "src/a/"), "/home/u/repo/vornix.toml");
  EXPECT_EQ(findProjectFile(fs, ""), "/home/u/repo/vornix.toml");
  EXPECT_EQ(findProjectFile(fs, "src/b"), "/home/u/repo/src/b/vornix.toml");
  EXPECT_EQ(findProjectFile(fs, "src/b/../a/./"), "/home/u/repo/vornix.toml");
  EXPECT_EQ(findProjectFile(fs, "/home/u"), "/home/vornix.toml");
}

TEST(FindProjectFile, NoneBeyondTheRepositoryOrTheRoot) {
  FakeFileSystem fs("/");
  fs.addFile("/vornix.toml.bak");
  fs.addDirectory("/outer/vornix.toml");  // a directory does not count
  fs.addFile("/outer/vornix.toml/inner/x");
  fs.addFile("/top/vornix.toml");
  fs.addFile("/top/repo/.git", "gitdir: elsewhere\n");  // a worktree's .git is a file
  fs.addDirectory("/top/repo/src");
  EXPECT_EQ(findProjectFile(fs, "/top/repo/src"), std::nullopt);
  EXPECT_EQ(findProjectFile(fs, "/outer"), std::nullopt);
  FakeFileSystem lost("");
  EXPECT_EQ(findProjectFile(lost, "src"), std::nullopt);
}

TEST(ProjectForDocument, DiscoversAndReads) {
  FakeFileSystem fs;
  fs.addDirectory("/repo/.git");
  fs.addFile("/repo/vornix.toml", "specification = \"hw/spec/cpu.spec\"\n");
  fs.addFile("/repo/src/a/p1.txt");
  ProjectFileLoad load = projectForDocument(fs, "/repo/src/a/p1.txt");
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_EQ(load.project->specification, "/repo/hw/spec/cpu.spec");

  FakeFileSystem bare;
  bare.addFile("/elsewhere/p.txt");
  ProjectFileLoad none = projectForDocument(bare, "/elsewhere/p.txt");
  EXPECT_TRUE(none.ok());
  EXPECT_FALSE(none.project);
}

}  // namespace
}  // namespace vornix::testing
