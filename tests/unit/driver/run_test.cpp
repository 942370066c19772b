#include "driver/run.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/keyboard.h"

namespace vornix {
namespace {

class CountingKeyboard : public Keyboard {
 public:
  void waitForKey() override { ++waits; }
  int waits = 0;
};

TEST(RunProgram, FewerThanTwoArgumentsPrintUsageAndWaitForAKey) {
  for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"prog"}}) {
    FakeFileSystem fs("/work");
    CountingKeyboard keyboard;
    std::ostringstream console;
    EXPECT_EQ(runProgram(arguments, fs, keyboard, console), kNoLog);
    EXPECT_EQ(console.str(), "Usage:  Vornix <ASM Name> <Specification Name>\n");
    EXPECT_EQ(keyboard.waits, 1);
  }
}

TEST(RunProgram, MissingSpecificationEndsTheRunWithoutALog) {
  FakeFileSystem fs("/home/u/work");
  fs.addFile("/home/u/work/prog.txt");
  fs.addDirectory("/home/u/work/cpu.spec");  // a directory is not the file
  CountingKeyboard keyboard;
  std::ostringstream console;
  EXPECT_EQ(runProgram({"prog", "Cpu.Xml"}, fs, keyboard, console), kNoLog);
  EXPECT_EQ(console.str(),
            "specName: cpu.spec\n"
            "specPath: /home/u/work/\n"
            "Error: can't find spec file.\n");
  EXPECT_EQ(keyboard.waits, 0);
}

// A current directory that was deleted cannot be read; nothing is searched in its stead.
TEST(RunProgram, UnreadableCurrentDirectoryEndsTheRun) {
  FakeFileSystem fs("");
  fs.addFile("/cpu.spec");
  CountingKeyboard keyboard;
  std::ostringstream console;
  EXPECT_EQ(runProgram({"prog", "cpu"}, fs, keyboard, console), kNoLog);
  EXPECT_EQ(console.str(), "Error: can't read the current directory.\n");
}

// Memory runs out while the specification is being looked for.
class ExhaustedFileSystem : public FakeFileSystem {
 public:
  using FakeFileSystem::FakeFileSystem;
  std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string&) override {
    throw std::bad_alloc();
  }
};

TEST(RunProgram, RunningOutOfMemoryEndsTheRunWithAnError) {
  ExhaustedFileSystem fs("/work");
  CountingKeyboard keyboard;
  std::ostringstream console;
  EXPECT_EQ(runProgram({"prog", "cpu"}, fs, keyboard, console), kNoLog);
  EXPECT_EQ(console.str(),
            "specName: cpu.spec\n"
            "specPath: /work/\n"
            "Error: out of memory.\n");
}

}  // namespace
}  // namespace vornix
