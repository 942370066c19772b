#pragma once

// The driver: the command line, files and exit statuses around the checker library. Nothing
// includes driver/; it may use every other layer.

#include <iosfwd>
#include <string>
#include <vector>

namespace vornix {

class FileSystem;
class Keyboard;

// Exit statuses of the checker: a log was written (or help or the version was printed), the
// run stopped before writing one, the scanner failed fatally, or the log was written and a
// finding reached the --fail-on level.
enum ExitStatus { kLogWritten = 0, kNoLog = 1, kScannerFailure = 2, kFindingsFailed = 3 };

// Where the run prints, and what it knows of standard error for colour.
struct Streams {
  std::ostream& out;  // standard output: the console
  std::ostream& err;  // standard error
  bool errIsTerminal = false;
  const char* noColor = nullptr;  // the value of NO_COLOR; null when it is not set
  const char* term = nullptr;     // the value of TERM; null when it is not set
};

// The whole program for one command line (the arguments after the program name).
int runProgram(const std::vector<std::string>& arguments, FileSystem& fs, Keyboard& keyboard,
               const Streams& streams);

}  // namespace vornix
