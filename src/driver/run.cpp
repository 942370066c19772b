#include "driver/run.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <ostream>

#include "common/error.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "driver/arguments.h"
#include "frontend/check_program.h"
#include "frontend/scanner_failure.h"
#include "report/log_writer.h"
#include "specification/declaration_table.h"
#include "specification/general_library.h"
#include "specification/spec_loader.h"
#include "specification/spec_locator.h"

namespace vornix {
namespace {

constexpr char kUsage[] = "Usage:  Vornix <ASM Name> <Specification Name>\n";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string withTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Opens the micro-program; a directory cannot be opened for input.
std::unique_ptr<std::FILE, FileCloser> openProgram(FileSystem& fs, const std::string& path) {
  if (fs.isDirectory(path)) return nullptr;
  return std::unique_ptr<std::FILE, FileCloser>(std::fopen(path.c_str(), "rb"));
}

}  // namespace

int runProgram(const std::vector<std::string>& arguments, FileSystem& fs, Keyboard& keyboard,
               std::ostream& console) {
  if (arguments.size() < 2) {
    console << kUsage;
    console.flush();
    keyboard.waitForKey();
    return kNoLog;
  }
  try {
    DeclarationTable declarations;
    std::string directory = withTrailingSlash(fs.currentDirectory());
    std::string fileName = specificationFileName(arguments[1]);
    console << "specName: " << fileName << '\n' << "specPath: " << directory << '\n';
    std::string path = locateSpecification(fs, fileName, directory);
    if (!loadSpecification(declarations, path, fs, console)) return kNoLog;
    runCheck(programBaseName(arguments[0]), declarations, fs, console);
    return kLogWritten;
  } catch (const Error& error) {
    console << error.displayText();
    return kNoLog;
  } catch (const ScannerFailure& failure) {
    console.flush();
    std::cerr << failure.what() << '\n';
    return kScannerFailure;
  }
}

void runCheck(const std::string& baseName, const DeclarationTable& declarations, FileSystem& fs,
              std::ostream& console) {
  auto program = openProgram(fs, baseName + ".txt");
  if (!program) throw Error("can't open " + baseName + ".txt file for input");
  const GeneralLibrary library = loadGeneralLibrary(fs);

  std::ofstream log;
  CheckOptions options;
  options.afterParse = [&](const ReportBuilder& store) {
    log.open(baseName + ".log", std::ios::out | std::ios::trunc);
    if (!log) throw Error("can't open " + baseName + ".log file for output");
    writeLogHeader(store, log);
  };
  ReportBuilder store;
  checkProgram(store, ProgramSource::fromFile(program.get()), declarations, library, console,
               options);
  writeReport(store, log);
  log.close();
  if (!log) throw Error("can't write " + baseName + ".log file");
}

}  // namespace vornix
