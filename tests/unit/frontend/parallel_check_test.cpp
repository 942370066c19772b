// The check stages and the log on several threads against the serial path: on every program of
// the end-to-end fixtures, with ranges and log pieces so small that every list is cut into
// many, the console, the log and the report lists are the same bytes and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/check_stages.h"
#include "frontend/check_program.h"
#include "frontend/scanner_failure.h"
#include "report/log_writer.h"
#include "specification/declaration_table.h"
#include "specification/general_library.h"
#include "specification/spec_loader.h"

namespace vornix {
namespace {

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The operators of the fixture's `general` folder beside the program or one level up; a few
// names of its own when there is none, so that unknown calls still get suggestions.
GeneralLibrary libraryNear(const std::filesystem::path& folder) {
  GeneralLibrary library;
  for (const auto& general : {folder / "general", folder.parent_path() / "general"}) {
    if (!std::filesystem::is_directory(general)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(general)) {
      if (entry.path().extension() != ".txt") continue;
      library.operators.push_back(entry.path().stem().string());
    }
    break;
  }
  if (library.operators.empty()) library.operators = {"add", "sub", "shl", "incr"};
  std::sort(library.operators.begin(), library.operators.end());
  library.names.insert(library.operators.begin(), library.operators.end());
  return library;
}

struct Checked {
  std::string console;
  std::string log;
  std::vector<std::size_t> sizes;  // of every report list
  std::string failure;
};

Checked checkWith(const std::string& text, const DeclarationTable& declarations,
                  const GeneralLibrary& library, const StageThreads& stages,
                  const LogThreads& logThreads) {
  Checked checked;
  std::ostringstream console;
  std::ostringstream log;
  ReportBuilder store;
  try {
    parseProgram(store, ProgramSource::fromText(text), declarations, console);
    writeLogHeader(store, log);
    runCheckStages(store, library, console, stages);
    writeReport(store, log, logThreads);
  } catch (const ScannerFailure& failure) {
    checked.failure = failure.what();
  }
  const ReportRecords& reports = store.reports;
  checked.sizes = {reports.nameErrors.size(),  reports.rangeErrors.size(),
                   reports.portErrors.size(),  reports.races.size(),
                   reports.raceMembers.size(), reports.unknownOperators.size()};
  checked.console = console.str();
  checked.log = log.str();
  return checked;
}

void expectSameOnThreads(const std::string& text, const DeclarationTable& declarations,
                         const GeneralLibrary& library, const std::string& what) {
  const Checked serial = checkWith(text, declarations, library, {}, {});
  struct Split {
    unsigned threads;
    std::size_t grain;
    std::size_t linesPerPiece;
  };
  for (const Split split : {Split{2, 1, 1}, Split{3, 2, 3}, Split{8, 1, 2}}) {
    const Checked threaded = checkWith(text, declarations, library, {split.threads, split.grain},
                                       {split.threads, split.linesPerPiece});
    const std::string label = what + " on " + std::to_string(split.threads) + " threads";
    EXPECT_TRUE(serial.console == threaded.console) << label << ": the consoles differ";
    EXPECT_EQ(serial.log, threaded.log) << label;
    EXPECT_EQ(serial.sizes, threaded.sizes) << label;
    EXPECT_EQ(serial.failure, threaded.failure) << label;
  }
}

TEST(ParallelCheck, EveryFixtureGivesTheSerialConsoleLogAndLists) {
  std::size_t programs = 0;
  std::size_t withReports = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(VORNIX_E2E_DIR)) {
    if (!entry.is_regular_file() || entry.path().filename() != "cpu.spec") continue;
    const std::filesystem::path folder = entry.path().parent_path();
    DeclarationTable declarations;
    std::ostringstream specConsole;
    if (!loadSpecificationText(declarations, readFile(entry.path()), specConsole)) continue;
    const GeneralLibrary library = libraryNear(folder);
    for (const auto& program : std::filesystem::directory_iterator(folder)) {
      if (!program.is_regular_file() || program.path().extension() != ".txt") continue;
      const std::string text = readFile(program.path());
      expectSameOnThreads(text, declarations, library, program.path().string());
      ++programs;
      if (checkWith(text, declarations, library, {}, {}).log.find(" : ") != std::string::npos) {
        ++withReports;
      }
    }
  }
  EXPECT_GT(programs, 20u);
  EXPECT_GT(withReports, 5u);  // the fixtures reach the joins, not only empty lists
}

// Many reports of every kind, each list longer than a range and a log piece: the joins of the
// ranges (a race's members among them) and the pieces at every boundary, races of many members
// in pieces of their own.
TEST(ParallelCheck, LongListsOfEveryKindJoinInOrder) {
  DeclarationTable declarations;
  std::ostringstream specConsole;
  ASSERT_TRUE(loadSpecificationText(declarations, R"(<?xml version="1.0"?>
<external_specifications>
  <functional_spesifications>
    <declarations>
      <variable name="acc" width="8"/>
      <variable name="tmp" width="4"/>
      <port name="pin" width="1" direction="in"/>
      <port name="pout" width="1" direction="out"/>
    </declarations>
  </functional_spesifications>
</external_specifications>
)",
                                    specConsole))
      << specConsole.str();
  std::string text = "Micro Instructions:\n";
  for (int i = 0; i < 40; ++i) {
    text += "Y" + std::to_string(i) + " = y" + std::to_string(3 * i) + " y" +
            std::to_string(3 * i + 1) + " y" + std::to_string(3 * i + 2) + "\n";
    // Now and then one that lists many: a race line longer than a log piece.
    if (i % 10 == 5) {
      text += "Y" + std::to_string(1000 + i) + " =";
      for (int listed = 0; listed < 3 * i; ++listed) text += " y" + std::to_string(listed);
      text += "\n";
    }
  }
  text += "\nMicro Operations:\n";
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    text += "y" + std::to_string(3 * i) + ": acc := tmp\n";
    text +=
        "y" + std::to_string(3 * i + 1) + ": tmp := acc" + (i % 3 == 0 ? " + und" + n : "") + "\n";
    text += "y" + std::to_string(3 * i + 2) + ": pin := pout\n";
    if (i % 4 == 0) text += "y" + std::to_string(200 + i) + ": ad" + n + "\n";
  }
  text += "\nLogical Conditions: File Draw\nx1: acc = tmp\nx2: pout\n";
  GeneralLibrary library;
  library.operators = {"ad0", "add"};
  library.names = {"ad0", "add"};
  const Checked serial = checkWith(text, declarations, library, {}, {});
  ASSERT_EQ(serial.failure, "");
  for (const char* title : {"Unrecognized Names:", "Range access errors:", "Port access errors:",
                            "Race conditions:", "Unrecognized generalized operators:"}) {
    EXPECT_NE(serial.log.find(title), std::string::npos) << title << "\n" << serial.log;
  }
  expectSameOnThreads(text, declarations, library, "generated lists");
}

}  // namespace
}  // namespace vornix
