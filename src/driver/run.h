#pragma once

// The driver: the command line, files and exit statuses around the checker library. Nothing
// includes driver/; it may use every other layer.

#include <iosfwd>
#include <string>
#include <vector>

namespace vornix {

class DeclarationTable;
class FileSystem;
class Keyboard;

// Exit statuses of the checker: a log was written (whatever it reports), or the run stopped
// before writing one. Fatal scanner errors exit with kScannerFailure.
enum ExitStatus { kLogWritten = 0, kNoLog = 1, kScannerFailure = 2 };

// The whole program for one command line (the arguments after the program name).
int runProgram(const std::vector<std::string>& arguments, FileSystem& fs, Keyboard& keyboard,
               std::ostream& console);

// Checks the micro-program `baseName`.txt and writes `baseName`.log; throws Error when the
// micro-program or the log cannot be opened or written, ScannerFailure on a fatal scanner
// error.
void runCheck(const std::string& baseName, const DeclarationTable& declarations, FileSystem& fs,
              std::ostream& console);

}  // namespace vornix
