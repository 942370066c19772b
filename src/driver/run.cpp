#include "driver/run.h"

#include <cstdio>
#include <memory>
#include <new>
#include <ostream>

#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/log_file.h"
#include "common/text.h"
#include "driver/error.h"
#include "driver/report_builder.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/scanner.h"
#include "report/log_writer.h"
#include "specification/declaration_table.h"
#include "specification/generalized_operators.h"
#include "specification/spec_loader.h"
#include "specification/spec_locator.h"

namespace vornix {
namespace {

constexpr char kUsage[] = "Usage:  Vornix <ASM Name> <Specification Name>\n";
constexpr char kOutOfMemory[] = "Error: out of memory.\n";

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string withTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The full path of the specification file, or Error "can't find spec file". The name is
// matched without regard to case; the path uses the name of the entry actually present.
std::string locateSpecification(FileSystem& fs, const std::string& fileName,
                                std::string& directory) {
  if (auto real = findFileInDirectory(fs, fileName, directory)) return directory + *real;
  if (!findFolderUpward(fs, directory, "spec")) throw Error("can't find spec file");
  std::string folder = directory;
  auto real = findFileInDirectory(fs, fileName, folder);
  return directory + real.value_or(fileName);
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
  ReportBuilder store(arguments[0]);
  try {
    DeclarationTable declarations;
    std::string current = fs.currentDirectory();
    if (current.empty()) throw Error("can't read the current directory");
    std::string directory = withTrailingSlash(current);
    std::string fileName = lowerCopy(nthToken(arguments[1], ".", 0) + ".spec");
    console << "specName: " << fileName << '\n' << "specPath: " << directory << '\n';
    std::string path = locateSpecification(fs, fileName, directory);
    if (!loadSpecification(declarations, path, fs, console)) return kNoLog;
    runCheck(store, declarations, fs, console);
    return kLogWritten;
  } catch (const Error& error) {
    console << error.displayText();
    return kNoLog;
  } catch (const std::bad_alloc&) {
    console << kOutOfMemory;  // a fixed text: there may be no memory to build one
    return kNoLog;
  }
}

void runCheck(ReportBuilder& store, DeclarationTable& declarations, FileSystem& fs,
              std::ostream& console) {
  parserContainer = &store;
  parserDeclarations = &declarations;
  parserFailedElements = &store.failedElements;
  parserConsole = &console;
  auto program = openProgram(fs, store.name + ".txt");
  if (!program) throw Error("can't open " + store.name + ".txt file for input");
  scannerInput = program.get();

  int result = parseMicroProgram();
  restartScanner();  // the scan is over: release its buffers
  store.syntaxErrors = result == 1 || !store.failedElements.empty();

  LogFile log(store.name + ".log");
  if (!log) throw Error("can't open " + store.name + ".log file for output");
  writeLogHeader(store, log);
  linkMicroInstructions(store);
  checkMicroElements(store);
  scanGeneralizedOperators(store, fs, console);
  checkGeneralizedOperators(store, console);
  store.finishChecks(declarations);
  writeReport(store, log);
  log.close();
  scannerInput = nullptr;  // the stream closes when `program` goes out of scope
  if (!log) throw Error("can't write " + store.name + ".log file");
}

void linkMicroInstructions(ReportBuilder& store) {
  for (auto& instruction : store.microInstructions) instruction->link(store.microOperations);
}

void checkMicroElements(ReportBuilder& store) {
  for (auto& [name, operation] : store.microOperations) operation->check(store.reports);
  for (auto& instruction : store.microInstructions) instruction->check(store.reports);
  for (auto& condition : store.logicalConditions) condition->check(store.reports);
}

}  // namespace vornix
