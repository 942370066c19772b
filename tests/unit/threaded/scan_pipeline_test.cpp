// The scan on a thread of its own, ahead of the parse, against the scan on the parse's thread:
// with blocks of every small size, so that a syntax error, a bad character, a scanner failure
// and the end each fall first, last and inside a block, the console, the log, the status, the
// failure and the text kept are those of the serial check.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/console_buffer.h"
#include "frontend/check_program.h"
#include "frontend/scanner_failure.h"
#include "report/log_writer.h"
#include "specification/declaration_table.h"
#include "specification/element_declaration.h"
#include "specification/general_library.h"
#include "support/descriptor_text.h"
#include "support/fake_input_file.h"

namespace vornix {
namespace {

struct Outcome {
  std::string console;
  std::string log;
  int status = -1;
  std::string failure;
  std::string text;  // the bytes the check kept
  std::uint32_t lines = 0;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
  return out << "status " << o.status << ", failure '" << o.failure << "', " << o.lines
             << " lines, console:\n"
             << o.console << "\nlog:\n"
             << o.log;
}

struct Program {
  const char* what;
  std::string text;
  bool readFails = false;  // the file's last read fails instead of ending
};

DeclarationTable declarations() {
  DeclarationTable table;
  for (const char* name : {"a", "b", "c"}) {
    table.addDeclaration(std::make_unique<ElementDeclaration>(name, 8, 1, ElementKind::Variable));
  }
  return table;
}

// One check of `program`, read as a regular file in pieces of `piece` bytes, its console
// written to `console`.
Outcome check(const Program& program, unsigned threads, std::size_t blockTokens, std::size_t piece,
              std::ostream& console) {
  static const DeclarationTable table = declarations();
  const GeneralLibrary library;
  FakeInputFile file(program.text, piece, program.readFails, true);
  Outcome outcome;
  std::ostringstream log;
  ReportBuilder store;
  CheckOptions options;
  options.threads = threads;
  options.scanBlockTokens = blockTokens;
  options.afterParse = [&](const ReportBuilder& parsed) { writeLogHeader(parsed, log); };
  try {
    outcome.status = checkProgram(store, ProgramSource::fromFile(file, SourceBytes::Keep), table,
                                  library, console, options);
    writeReport(store, log);
  } catch (const ScannerFailure& failure) {
    outcome.failure = failure.what();
  }
  outcome.log = log.str();
  outcome.text = std::string(store.source.text.bytes());
  outcome.lines = store.source.text.lineCount();
  return outcome;
}

Outcome check(const Program& program, unsigned threads, std::size_t blockTokens,
              std::size_t piece = 1 << 20) {
  std::ostringstream console;
  Outcome outcome = check(program, threads, blockTokens, piece, console);
  outcome.console = console.str();
  return outcome;
}

// The check with its console a ConsoleBuffer of `capacity` bytes on a file, as the program's
// own console: the file's bytes once the buffer is gone.
Outcome checkToFile(const Program& program, unsigned threads, std::size_t capacity) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return {};
  Outcome outcome;
  {
    ConsoleBuffer buffer(fileno(file), capacity);
    std::ostream console(&buffer);
    outcome = check(program, threads, 3, 1 << 20, console);
  }
  std::rewind(file);
  outcome.console = readAll(fileno(file));
  std::fclose(file);
  return outcome;
}

const std::string kHead = "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\n";

const std::vector<Program> kPrograms = {
    {"accepted", kHead + "y1: a := b + c\ny2: b := x\"1F\"\n\nLogical Conditions: File Draw\n"
                         "x1: a = \"01\"\n"},
    {"syntax error", kHead + "y1: a := b\ny2: a := := c\ny3: c := a\n"},
    {"syntax error first", "y1: a := b\nMicro Instructions:\n"},
    {"abandoned parse", "Micro Instructions:\nY1 = y1\nY2 = = y2\nY3 = y3\n", true},
    {"bad character", kHead + "y1: a := b @ c\ny2: c := a\n"},
    {"bad character first", "#Micro Instructions:\n"},
    {"scanner failure", kHead + "y1: a := b\ny2: b(3) := c(1-2)\n", true},
    {"read error past a syntax error", kHead + "y1: := a\ny2: a := b\n", true},
    {"read error past a bad character", kHead + "y1: a := b\ny2: a := & b\ny3: c := b\n", true},
    {"unfinished condition header", kHead + "y1: a := b\n\nLogical Conditions:\nx1: a\nx2: b\n"},
    {"traces of a line and more",
     kHead + "y1: a := " + std::string(250, 'n') + "\ny2: a := " + std::string(251, 'n') +
         "\ny3: a := " + std::string(252, 'n') + " + " + std::string(300, 'n') +
         "\n\nLogical Conditions:\nx1: " + std::string(400, 'c') + "\nx2: b\n"},
    {"carriage returns",
     "Micro Instructions:\r\nY1 = y1\r\n\r\nMicro Operations:\r\ny1: a := "
     "b\r\ny2: c :=\r\n\r\n"},
};

TEST(ScanPipeline, EveryEventOnEveryBlockBoundaryPrintsAsSerial) {
  for (const Program& program : kPrograms) {
    const Outcome serial = check(program, 1, 1);
    // The tokens of these programs fit in the largest block, so every small size puts each of
    // them first and last in a block.
    for (std::size_t block = 1; block <= 48; ++block) {
      ASSERT_EQ(check(program, 2, block), serial) << program.what << ", blocks of " << block;
    }
    ASSERT_EQ(check(program, 2, 3, 2), serial) << program.what << ", 2-byte reads";
  }
}

TEST(ScanPipeline, AConsoleWrittenOnItsOwnThreadHoldsTheSerialBytes) {
  // Buffers from a few bytes, so that the writer takes many of them, to larger than a trace
  // line; a syntax error's lines stand among the trace, a failure cuts the run short.
  for (const Program& program : kPrograms) {
    const Outcome serial = check(program, 1, 1);
    for (std::size_t capacity : {1, 7, 64, 4096}) {
      ASSERT_EQ(checkToFile(program, 2, capacity), serial)
          << program.what << ", a buffer of " << capacity;
    }
  }
}

TEST(ScanPipeline, AConsoleThatTakesNothingCostsNeitherTheLogNorTheStatus) {
  std::signal(SIGPIPE, SIG_IGN);
  const Program program = kPrograms[1];  // a syntax error: the parse writes to the console too
  Outcome serial = check(program, 1, 1);
  serial.console.clear();
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ::close(ends[0]);
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  for (const int fd : {ends[1], full}) {
    ConsoleBuffer buffer(fd, 16);
    std::ostream console(&buffer);
    EXPECT_EQ(check(program, 2, 3, 1 << 20, console), serial) << "fd " << fd;
    EXPECT_TRUE(buffer.failed());
  }
  ::close(ends[1]);
  ::close(full);
}

// Past the source reader's block, so that the scan runs ahead of the parse by whole reads.
std::string longTail(std::size_t lines) {
  std::string tail;
  for (std::size_t i = 0; i < lines; ++i) tail += "y" + std::to_string(i + 5) + ": a := b + c\n";
  return tail;
}

TEST(ScanPipeline, WhatWasReadAheadOfAStopIsDropped) {
  const std::string tail = longTail(40000);  // about 3 of the reader's blocks
  std::vector<Program> programs = {
      {"syntax error", kHead + "y1: a :=:= b\n" + tail, true},
      {"abandoned parse", "Micro Instructions:\nY1 = = y1\n" + tail, true},
      {"bad character", kHead + "y1: a := b ? c\n" + tail, true},
      {"syntax error late", kHead + tail + "y1: a :=:= b\n" + tail, true},
      {"accepted", kHead + tail + "\n"},
      {"scanner failure", kHead + tail, true},
  };
  // Parses abandoned just before the scan reads its next piece of the text.
  for (const std::size_t before : {12, 40, 300}) {
    std::string text = "Micro Instructions:\n";
    for (std::size_t i = 1; text.size() + before < SourceReader::kBlock; ++i) {
      text += "Y" + std::to_string(i) + " = y1\n";
    }
    programs.push_back({"abandoned before a read", text + "Y0 = = y1\n" + tail, true});
  }
  for (const Program& program : programs) {
    const Outcome serial = check(program, 1, 1);
    for (const std::size_t block : {97, 4096}) {
      ASSERT_EQ(check(program, 2, block), serial) << program.what << ", blocks of " << block;
    }
  }
}

// A pipe's bytes are read as the parse needs them: nothing past what the serial scan reads.
TEST(ScanPipeline, AFileThatIsNotRegularIsNotReadAhead) {
  const std::string text = kHead + "y1: a := b ? c\n" + longTail(40000);
  std::size_t delivered[2] = {};
  for (const unsigned threads : {1u, 2u}) {
    FakeInputFile pipe(text);
    std::ostringstream console;
    CheckOptions options;
    options.threads = threads;
    options.scanBlockTokens = 1;
    CheckResult result = checkProgram(ProgramSource::fromFile(pipe), DeclarationTable(),
                                      GeneralLibrary(), console, options);
    delivered[threads - 1] = pipe.delivered();
  }
  EXPECT_LT(delivered[0], text.size());
  EXPECT_EQ(delivered[1], delivered[0]);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ScanPipeline, EveryFixtureProgramPrintsAsSerial) {
  std::size_t programs = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VORNIX_E2E_DIR)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".txt") continue;
    const Program program{"", readFile(entry.path())};
    const Outcome serial = check(program, 1, 1);
    for (const std::size_t block : {1, 7}) {
      ASSERT_EQ(check(program, 2, block), serial) << entry.path() << ", blocks of " << block;
    }
    ++programs;
  }
  EXPECT_GT(programs, 0u);
}

}  // namespace
}  // namespace vornix
