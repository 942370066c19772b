/*
 * Runs the whole program entry point on a fake file system and checks its exit status, both output
 * streams and the number of key waits. Each test sets up only the files it needs, so a run stops
 * at the condition under test. The split between the streams matters throughout: runs without
 * options report on standard output, while runs with options send their errors to standard error.
 * No test here gets as far as checking a program; apart from help and version, each run ends with
 * kNoLog.
 */
#include "driver/run.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/keyboard.h"
#include "support/fake_file_system.h"

namespace vornix::testing {
namespace {

class CountingKeyboard : public Keyboard {
 public:
  // Returns at once, so a run that would wait for a key cannot hang the tests and the wait can
  // still be counted.
  void waitForKey() override { ++waits; }
  int waits = 0;
};

// One run on a fake file system, with both streams captured.
struct Captured {
  int status = 0;
  std::string out;
  std::string err;
  int waits = 0;
};

Captured run(const std::vector<std::string>& arguments, FakeFileSystem& fs) {
  CountingKeyboard keyboard;
  std::ostringstream out;
  std::ostringstream err;
  Captured captured;
  // Streams is built from the two local string streams, so their text is collected only after the
  // run has returned.
  captured.status = runProgram(arguments, fs, keyboard, Streams{out, err});
  captured.out = out.str();
  captured.err = err.str();
  captured.waits = keyboard.waits;
  return captured;
}

TEST(RunProgram, FewerThanTwoArgumentsPrintUsageAndWaitForAKey) {
  // Both no argument and a single name fall short of the two that are needed.
  for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"prog"}}) {
    FakeFileSystem fs("/work");
    Captured result = run(arguments, fs);
    EXPECT_EQ(result.status, kNoLog);
    EXPECT_EQ(result.out, "Usage:  Vornix <ASM Name> <Specification Name>\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.waits, 1);
  }
}

TEST(RunProgram, MissingSpecificationEndsTheRunWithoutALog) {
  FakeFileSystem fs("/home/u/work");
  fs.addFile("/home/u/work/prog.txt");
  fs.addDirectory("/home/u/work/cpu.spec");  // a directory is not the file
  // Cpu.Xml is looked up as cpu.spec: the name is put in lower case and its extension replaced, as
  // the specName line shows.
  Captured result = run({"prog", "Cpu.Xml"}, fs);
  EXPECT_EQ(result.status, kNoLog);
  EXPECT_EQ(result.out,
            "specName: cpu.spec\n"
            "specPath: /home/u/work/\n"
            "Error: can't find spec file.\n");
  EXPECT_EQ(result.waits, 0);
}

TEST(RunProgram, QuietRunsMoveStopConditionsToStandardError) {
  FakeFileSystem fs("/home/u/work");
  Captured stopped = run({"-q", "prog", "cpu"}, fs);
  EXPECT_EQ(stopped.status, kNoLog);
  EXPECT_EQ(stopped.out, "");
  EXPECT_EQ(stopped.err, "Error: can't find spec file.\n");
  // With an option the usage line is a refusal: standard error, a pointer to --help, no wait.
  using Arguments = std::vector<std::string>;
  // The first case has two arguments but only one name, since --quiet is an option and does not
  // count towards the two.
  for (const Arguments& arguments : {Arguments{"prog", "--quiet"}, Arguments{"-v"}}) {
    Captured usage = run(arguments, fs);
    EXPECT_EQ(usage.status, kNoLog);
    EXPECT_EQ(usage.out, "");
    EXPECT_EQ(usage.err, "Usage:  Vornix <ASM Name> <Specification Name>\nTry 'Vornix --help'.\n");
    EXPECT_EQ(usage.waits, 0);
  }
  // The same fake file system without any option goes back to standard output and the key wait.
  Captured bare = run({"prog"}, fs);
  EXPECT_EQ(bare.out, "Usage:  Vornix <ASM Name> <Specification Name>\n");
  EXPECT_EQ(bare.waits, 1);
}

TEST(RunProgram, HelpVersionAndRefusalsTouchNothing) {
  FakeFileSystem fs("/home/u/work");
  // Help is given even though both names are present, and the missing cpu.spec is not reported.
  Captured help = run({"prog", "--help", "cpu"}, fs);
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Exit status:"), std::string::npos);
  EXPECT_EQ(help.waits, 0);
  Captured version = run({"-V"}, fs);
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
  // version itself open.
  EXPECT_EQ(version.out.rfind("Vornix ", 0), 0u);
  Captured refused = run({"prog", "cpu", "--bogus"}, fs);
  EXPECT_EQ(refused.status, kNoLog);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "Vornix: unknown option '--bogus'\nTry 'Vornix --help'.\n");
  EXPECT_EQ(refused.waits, 0);
}

TEST(RunProgram, UnreadableSpecOrGeneralChoiceIsAClearError) {
  FakeFileSystem fs("/home/u/work");
  fs.addDirectory("/home/u/work/ops.spec");
  // With --spec the specification is named by the option, so one plain name is enough. A directory
  // in its place counts as unreadable.
  Captured spec = run({"--spec=ops.spec", "prog"}, fs);
  EXPECT_EQ(spec.status, kNoLog);
  EXPECT_EQ(spec.out, "");
  EXPECT_EQ(spec.err, "Vornix: cannot read the specification file 'ops.spec'\n");
  // cpu.spec is missing here too, but the general folder is the only thing reported, so it is
  // checked before the specification is searched for.
  Captured general = run({"--general=/nowhere", "prog", "cpu"}, fs);
  EXPECT_EQ(general.status, kNoLog);
  EXPECT_EQ(general.out, "");
  EXPECT_EQ(general.err, "Vornix: cannot read the general folder '/nowhere'\n");
}

// A current directory that was deleted cannot be read; nothing is searched in its stead.
TEST(RunProgram, UnreadableCurrentDirectoryEndsTheRun) {
  FakeFileSystem fs("");
  // A search that fell back to the root would find this file and print its specName line; the
  // output holds the error alone.
  fs.addFile("/cpu.spec");
  Captured result = run({"prog", "cpu"}, fs);
  EXPECT_EQ(result.status, kNoLog);
  EXPECT_EQ(result.out, "Error: can't read the current directory.\n");
}

// Memory runs out while the specification is being looked for.
class ExhaustedFileSystem : public FakeFileSystem {
 public:
  using FakeFileSystem::FakeFileSystem;
  // The specification search lists the folder, so the exception is raised in the middle of a run
  // and not at its start.
  std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string&) override {
    throw std::bad_alloc();
  }
};

TEST(RunProgram, RunningOutOfMemoryEndsTheRunWithAnError) {
  ExhaustedFileSystem fs("/work");
  Captured result = run({"prog", "cpu"}, fs);
  EXPECT_EQ(result.status, kNoLog);
  // The two lines printed before the listing stay in the output, and the exception becomes an
  // error line and a status instead of leaving runProgram.
  EXPECT_EQ(result.out,
            "specName: cpu.spec\n"
            "specPath: /work/\n"
            "Error: out of memory.\n");
}

// A project file counts for runs with options only, and a bad one stops the run before any
// file is touched.
TEST(RunProgram, TheProjectFileIsReadOnlyWithOptions) {
  FakeFileSystem fs("/home/u/work");
  fs.addDirectory("/home/u/work/.git");
  fs.addFile("/home/u/work/vornix.toml", "fail-on = \"error\"\nspec = \"cpu\"\n");
  const std::string refusal =
      "Vornix: /home/u/work/vornix.toml:2: unknown key 'spec' (known: specification, general, "
      "baseline, log-dir, fail-on or [rules])\n";
  Captured withOption = run({"-q", "src/a/prog", "cpu"}, fs);
  EXPECT_EQ(withOption.status, kNoLog);
  EXPECT_EQ(withOption.err, refusal);
  // A file named by --config is read in place of the one in the folder: only the missing file is
  // reported, not the unknown key.
  EXPECT_EQ(run({"-q", "--config=/nowhere.toml", "prog"}, fs).err,
            "Vornix: cannot read the project file '/nowhere.toml'\n");
  Captured plain = run({"prog", "cpu"}, fs);
  EXPECT_EQ(plain.status, kNoLog);
  EXPECT_NE(plain.out.find("Error: can't find spec file."), std::string::npos);
  // -q is an option and would bring in the project file; --no-config leaves it out, so the run
  // gets as far as the missing specification.
  EXPECT_EQ(run({"-q", "--no-config", "prog", "cpu"}, fs).err, "Error: can't find spec file.\n");
}

}  // namespace
}  // namespace vornix::testing
