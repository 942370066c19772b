#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vornix {

class DeclarationTable;
class FileSystem;
class Keyboard;
class ReportBuilder;

// Exit statuses of the checker: a log was written (whatever it reports), or the run stopped
// before writing one. Fatal scanner errors exit with kScannerFailure.
enum ExitStatus { kLogWritten = 0, kNoLog = 1, kScannerFailure = 2 };

// The whole program for one command line (the arguments after the program name).
int runProgram(const std::vector<std::string>& arguments, FileSystem& fs, Keyboard& keyboard,
               std::ostream& console);

// Parses the micro-program, checks it and writes its log; throws Error when the micro-program
// or the log cannot be opened.
void runCheck(ReportBuilder& store, DeclarationTable& declarations, FileSystem& fs,
              std::ostream& console);
void linkMicroInstructions(ReportBuilder& store);
void checkMicroElements(ReportBuilder& store);

}  // namespace vornix
