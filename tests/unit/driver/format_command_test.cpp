#include "driver/format_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "driver/options.h"
#include "driver/run.h"
#include "support/fake_file_system.h"

namespace vornix {
namespace {

constexpr char kFormatted[] =
    "Micro Instructions:\nY1 = y1\n\nMicro Operations:\ny1: a := b\n\n"
    "Logical Conditions: File Draw\nx1: a\n";
constexpr char kLoose[] =
    "Micro Instructions:\nY1=y1\n\nMicro Operations:\ny1 :a:=b\n\n"
    "Logical Conditions: File Draw\nx1:a\n";
constexpr char kBroken[] = "Micro Instructions:\nY1 = y1\n\nMicro Operations:\ny1: a := := b\n";

struct Captured {
  int status = 0;
  std::string out;
  std::string err;
};

Captured format(const std::vector<std::string>& arguments, const std::string& input = "") {
  testing::FakeFileSystem fs("/w");
  fs.addFile("/w/formatted.txt", kFormatted);
  fs.addFile("/w/loose.txt", kLoose);
  fs.addFile("/w/broken.txt", kBroken);
  CommandLine line = parseCommandLine(arguments);
  EXPECT_TRUE(line.ok()) << line.error;
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  Captured captured;
  captured.status = runFormat(line.options, fs, in, Streams{out, err});
  captured.out = out.str();
  captured.err = err.str();
  return captured;
}

TEST(FormatCommand, PrintsEachProgramFormatted) {
  Captured result = format({"--format", "/w/loose.txt", "-"}, kLoose);
  EXPECT_EQ(result.status, kLogWritten);
  EXPECT_EQ(result.out, std::string(kFormatted) + kFormatted);
  EXPECT_EQ(result.err, "");
}

TEST(FormatCommand, CheckListsTheFilesNotFormatted) {
  Captured clean = format({"--format", "--check", "/w/formatted.txt"});
  EXPECT_EQ(clean.status, kLogWritten);
  EXPECT_EQ(clean.out, "");
  Captured loose = format({"--check", "--format", "/w/formatted.txt", "/w/loose.txt", "-"}, kLoose);
  EXPECT_EQ(loose.status, kNoLog);
  EXPECT_EQ(loose.out, "/w/loose.txt\n<stdin>\n");
}

TEST(FormatCommand, RefusesWhatItCannotReadOrParse) {
  Captured result = format({"--format", "/w/broken.txt", "/w/missing.txt", "/w/formatted.txt"});
  EXPECT_EQ(result.status, kNoLog);
  EXPECT_EQ(result.out, kFormatted);
  EXPECT_EQ(result.err,
            "/w/broken.txt:5:10: error: parse error (not formatted)\n"
            "Vornix: cannot read '/w/missing.txt'\n");
  EXPECT_EQ(format({"--format"}).status, kNoLog);
  EXPECT_EQ(format({"--format", "--in-place", "-"}).status, kNoLog);
}

TEST(FormatCommand, ItsOptionsNeedEachOther) {
  for (const auto& arguments :
       {std::vector<std::string>{"--check", "a"}, std::vector<std::string>{"--in-place", "a"},
        std::vector<std::string>{"--format", "--check", "--in-place", "a"}}) {
    EXPECT_FALSE(parseCommandLine(arguments).ok());
  }
}

}  // namespace
}  // namespace vornix
