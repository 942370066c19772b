#include "driver/program_check.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <ostream>
#include <thread>

#include "analysis/operation_slots.h"
#include "common/error.h"
#include "common/file_system.h"
#include "common/log_file.h"
#include "common/parallel_tasks.h"
#include "driver/arguments.h"
#include "driver/finding_outputs.h"
#include "driver/log_location.h"
#include "driver/options.h"
#include "frontend/check_program.h"
#include "report/log_writer.h"
#include "specification/general_library.h"

namespace vornix {

namespace {

// Past the log of a run without findings outputs nothing reads the check's records: a helper
// gives their memory back while the log goes onto the disk and into place.
void closeReleasing(LogFile& log, ReportBuilder& store, WorkerThreads& workers) {
  auto close = [&log] { log.close(); };
  workers.run(
      1, [&store] { store.release(); }, close, close);
}

}  // namespace

ProgramCheck::ProgramCheck(const CheckSetup& setup, const std::string& positional) : setup_(setup) {
  const std::string baseName = programBaseName(positional);
  const Options& options = setup.options;
  const LogLocation location{options.logFile, options.logDir, options.noLog};
  files_ = CheckedFiles{baseName + ".txt", logPath(baseName, location), setup.specification, ""};
}

void ProgramCheck::open() {
  input_ = setup_.fs.openForReading(files_.program);
  if (!input_) {
    throw Error("can't open " + programBaseName(files_.program) + ".txt file for input");
  }
}

const SourceText& ProgramCheck::source() const {
  return store_.source.text;
}

void ProgramCheck::run(const GeneralLibrary& library, std::ostream& console, const Notes& notes) {
  files_.general = library.folder;
  // Written beside its place and moved there when complete: a run that stops early leaves
  // an earlier log as it was. With findings outputs it goes into place with their files.
  std::unique_ptr<LogFile>& log = log_;
  // The helpers of every stage after the parse: started once, used stage after stage.
  WorkerThreads workers(std::max(1u, setup_.threads) - 1);
  CheckOptions checkOptions;
  checkOptions.threads = setup_.threads;
  checkOptions.workers = &workers;
  checkOptions.afterParse = [&](const ReportBuilder& parsed) {
    if (!files_.log) return;
    log = std::make_unique<LogFile>(*files_.log);
    if (!*log) throw Error("can't open " + *files_.log + " file for output");
    writeLogHeader(parsed, *log);
  };
  const SourceBytes bytes = programBytes(setup_.options, setup_.streams);
  const int status = checkProgram(store_, ProgramSource::fromFile(*input_, bytes),
                                  setup_.declarations, library, console, checkOptions);
  input_.reset();
  // The bytes set aside for a run that will not read them again go on a thread of their own.
  std::optional<std::jthread> givingUpBytes;
  std::optional<FindingCollector> collected;
  // The nearest names of a run that makes its findings are searched for while the log is
  // written.
  std::exception_ptr suggestFailure;
  std::optional<std::jthread> suggesting;
  if (wantsFindings(setup_.options)) {
    // The findings' threads are the outputs': one alone under a limit of address space.
    const unsigned findingThreads = std::min(setup_.threads, outputThreads(setup_.options));
    collected.emplace(collect(status, findingThreads, workers));
    if (!readsStoreAgain(status)) {
      givingUpBytes.emplace(
          [file = store_.source.text.takeAsideFile()]() mutable { file.reset(); });
    }
    if (makesFindings(setup_.options) && findingThreads > 1) {
      suggesting.emplace([&collected, &suggestFailure] {
        try {
          collected->findSuggestionsNow();
        } catch (...) {
          suggestFailure = std::current_exception();
        }
      });
    }
  } else {
    // Past the checks only the findings look operations up by name.
    store_.slots = OperationSlots();
  }
  if (files_.log) {
    // The log takes every thread of the run: the search for the nearest names beside it is a
    // small share of the work, and the log would wait for it if it left it threads of its own.
    writeReport(store_, *log, LogThreads{.threads = setup_.threads, .workers = &workers});
    if (setup_.holdLogs) {
      log->prepareUnsynced();
    } else if (wantsFindings(setup_.options)) {
      log->prepare();
    } else {
      closeReleasing(*log, store_, workers);
      committed_ = true;
    }
    if (!*log) throw Error("can't write " + *files_.log + " file");
    // A log that waits for the findings outputs is told of when it is in place.
    if (committed_) notes("log written to " + *files_.log);
  }
  if (!wantsFindings(setup_.options)) return;
  suggesting.reset();  // joins
  if (suggestFailure) std::rethrow_exception(suggestFailure);
  if (parseStoppedEarly(store_, status)) recover(library, notes);
  findings_.emplace(store_, std::move(*collected), recovered_.get(), files_.program);
}

// Past the findings' own checks a run that only counts its findings reads neither a slot nor
// the program's bytes, unless the findings of a parse that stopped early are made, to be told
// from those of the recovery.
bool ProgramCheck::readsStoreAgain(int status) const {
  return makesFindings(setup_.options) || parseStoppedEarly(store_, status);
}

// The findings' own checks (definitions, bits outside a width), made before the log.
FindingCollector ProgramCheck::collect(int status, unsigned threads, WorkerThreads& workers) {
  FindingCollector collected(store_, files_.program, threads, &workers);
  store_.slots.releaseNameOrder();
  if (!readsStoreAgain(status)) store_.slots = OperationSlots();
  return collected;
}

// Checks the program again with the recovering parse, for the findings after the syntax
// error that stopped the exact one: from the bytes the first check kept, as they were read.
void ProgramCheck::recover(const GeneralLibrary& library, const Notes& notes) {
  recovered_ = std::make_unique<ReportBuilder>();
  CheckOptions options;
  options.recover = true;
  std::ostream silent(nullptr);  // a stream without a buffer drops what it is given
  std::string setAside;
  const std::optional<std::string_view> bytes = store_.source.text.bytesRead(setAside);
  if (!bytes) throw Error("can't read " + files_.program + " again past its syntax error");
  checkProgram(*recovered_, ProgramSource::fromText(*bytes), setup_.declarations, library, silent,
               options);
  // A run that only counts its findings kept no line index: the findings of both checks are
  // told apart by their places, found in the bytes read back.
  if (!store_.source.text.indexed()) store_.source.text = SourceText::indexOf(*bytes);
  notes("checked again past the syntax error");
}

}  // namespace vornix
