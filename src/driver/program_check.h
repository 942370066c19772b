#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/report_builder.h"
#include "common/log_file.h"
#include "frontend/program_findings.h"

namespace vornix {

class WorkerThreads;

class DeclarationTable;
class FileSystem;
class InputFile;
class SourceText;
struct GeneralLibrary;
struct Options;
struct Streams;

// What a checked program's files were, for the findings documents.
struct CheckedFiles {
  std::string program;
  std::optional<std::string> log;  // none with --no-log
  std::string specification;
  std::string general;  // empty when no folder was found
};

// What every check of a run shares; all of it is only read, so one setup serves checks on
// several threads at once.
struct CheckSetup {
  const Options& options;
  const Streams& streams;
  FileSystem& fs;
  const DeclarationTable& declarations;
  std::string specification;  // the specification file's path
  unsigned threads = 1;       // the threads each program's check may use
  // The logs of a run of several programs with findings outputs: each is left complete beside
  // its place, its bytes not yet synced, and the run syncs and puts them all in place at its end.
  bool holdLogs = false;
};

// The check of one program of the command line: its text, its log and, for the findings
// outputs, the recovering parse past a syntax error.
class ProgramCheck {
 public:
  using Notes = std::function<void(const std::string&)>;

  // `positional` names the program as the command line does ("prog" or "prog.txt").
  ProgramCheck(const CheckSetup& setup, const std::string& positional);

  // Opens the program; throws Error when it cannot be read.
  void open();

  // Checks the opened program against `library`, the trace to `console`, writes its log (in
  // place, or only complete on disk when the run has findings outputs) and reports what it did
  // to `notes` (the verbose lines). Throws Error when the log cannot be
  // written and ScannerFailure on a fatal scanner error.
  void run(const GeneralLibrary& library, std::ostream& console, const Notes& notes);

  const CheckedFiles& files() const { return files_; }
  // The log when it is complete but not yet in place (a run with findings outputs puts it in
  // place with their files), handed over; null otherwise.
  std::unique_ptr<LogFile> takePendingLog() { return committed_ ? nullptr : std::move(log_); }
  const SourceText& source() const;

  // The findings of the check, those of the recovering parse after them; made by run() (on the
  // check's thread) when the run has findings outputs.
  const ProgramFindings& findings() const { return *findings_; }

 private:
  bool readsStoreAgain(int status) const;
  FindingCollector collect(int status, unsigned threads, WorkerThreads& workers);
  void recover(const GeneralLibrary& library, const Notes& notes);

  const CheckSetup& setup_;
  CheckedFiles files_;
  std::unique_ptr<InputFile> input_;
  ReportBuilder store_;
  std::unique_ptr<ReportBuilder> recovered_;  // the recovering parse's check, when it ran
  std::optional<ProgramFindings> findings_;
  std::unique_ptr<LogFile> log_;
  bool committed_ = false;  // the log is in place
};

}  // namespace vornix
