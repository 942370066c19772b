#include "driver/arguments.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(ProgramBaseName, KeepsTheDirectoryAndCutsTheLastComponentAtItsFirstDot) {
  const struct {
    const char* argument;
    const char* name;
  } cases[] = {
      {"prog", "prog"},
      {"prog.txt", "prog"},
      {"prog.old.txt", "prog"},
      {"Prog", "Prog"},
      {".prog", "prog"},
      {"./prog.txt", "./prog"},
      {"./prog", "./prog"},
      {"../d/prog.txt", "../d/prog"},
      {"my.dir/prog", "my.dir/prog"},
      {"/abs/path/p.a.b", "/abs/path/p"},
      {"", ""},
      {".", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(programBaseName(c.argument), c.name) << c.argument;
  }
}

TEST(SpecificationFileName, CutsAtTheFirstDotAndLowerCases) {
  const std::pair<const char*, const char*> cases[] = {
      {"cpu", "cpu.spec"},
      {"CPU", "cpu.spec"},
      {"cpu.xml", "cpu.spec"},
      {"Cpu.Spec", "cpu.spec"},
  };
  for (const auto& [argument, name] : cases) EXPECT_EQ(specificationFileName(argument), name);
}

}  // namespace
}  // namespace vornix
