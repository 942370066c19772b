#include "driver/run.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>

#include "common/error.h"
#include "common/file_system.h"
#include "common/keyboard.h"
#include "common/log_file.h"
#include "common/text.h"
#include "driver/arguments.h"
#include "driver/finding_outputs.h"
#include "driver/format_command.h"
#include "driver/help_text.h"
#include "driver/log_location.h"
#include "driver/options.h"
#include "driver/output_conflicts.h"
#include "driver/project_options.h"
#include "driver/rule_listing.h"
#include "frontend/check_program.h"
#include "frontend/program_findings.h"
#include "frontend/scanner_failure.h"
#include "lsp/server_loop.h"
#include "report/finding_filter.h"
#include "report/finding_renderer.h"
#include "report/log_writer.h"
#include "report/rule_levels.h"
#include "specification/declaration_table.h"
#include "specification/general_library.h"
#include "specification/spec_loader.h"
#include "specification/spec_locator.h"

namespace vornix {
namespace {

constexpr char kUsage[] = "Usage:  Vornix <ASM Name> <Specification Name>\n";
constexpr char kTryHelp[] = "Try 'Vornix --help'.\n";
constexpr char kLoaderProgress[] = "Spec file: ";
constexpr char kOutOfMemory[] = "Error: out of memory.\n";

bool readableFile(FileSystem& fs, const std::string& path) {
  return fs.readRegularFile(path).has_value();
}

// A run refused before it touched any file, with the reason.
struct Refusal {
  std::string text;
};

// What a checked program's files were, for the findings documents.
struct CheckedFiles {
  std::string program;
  std::optional<std::string> log;  // none with --no-log
  std::string specification;
  std::string general;  // empty when no folder was found
};

// One run of the command line. Without options the console is standard output and carries
// everything, stop conditions included; quiet runs silence it and print stop conditions, with
// the same words, on standard error.
class CommandLineRun {
 public:
  CommandLineRun(const Options& options, bool anyOption, FileSystem& fs, Keyboard& keyboard,
                 const Streams& streams)
      : options_(options),
        anyOption_(anyOption),
        fs_(fs),
        keyboard_(keyboard),
        streams_(streams),
        console_(options.quiet ? silent_ : streams.out),
        stops_(options.quiet ? streams.err : streams.out) {}

  int run() {
    if (options_.positionals.size() < (options_.specFile ? 1u : 2u)) return usage();
    if (std::string refused = unreadableChoice(); !refused.empty()) {
      streams_.err << "Vornix: " << refused << '\n';
      return kNoLog;
    }
    try {
      if (fs_.currentDirectory().empty()) throw Error("can't read the current directory");
      DeclarationTable declarations;
      if (!options_.projectFile.empty()) verbose("project file " + options_.projectFile);
      std::string path = specificationPath();
      verbose("specification file " + path);
      if (!load(declarations, path)) return kNoLog;
      CheckedFiles files = check(declarations, path);
      return finish(files);
    } catch (const Refusal& refusal) {
      streams_.out.flush();
      streams_.err << "Vornix: " << refusal.text << '\n';
      return kNoLog;
    } catch (const Error& error) {
      stops_ << error.displayText();
      return kNoLog;
    } catch (const ScannerFailure& failure) {
      streams_.out.flush();
      streams_.err << failure.what() << '\n';
      return kScannerFailure;
    } catch (const std::bad_alloc&) {
      stops_ << kOutOfMemory;  // a fixed text: there may be no memory to build one
      return kNoLog;
    }
  }

 private:
  // Without options the usage line waits for a key on the console; with options it is a
  // refusal like any other.
  int usage() {
    if (anyOption_) {
      streams_.out.flush();
      streams_.err << kUsage << kTryHelp;
      return kNoLog;
    }
    stops_ << kUsage;
    stops_.flush();
    keyboard_.waitForKey();
    return kNoLog;
  }

  // The reason a --spec file or --general folder cannot be used; empty when both can.
  std::string unreadableChoice() {
    if (options_.specFile && !readableFile(fs_, *options_.specFile)) {
      return "cannot read the specification file '" + *options_.specFile + "'";
    }
    if (options_.generalFolder && !fs_.listDirectory(*options_.generalFolder)) {
      return "cannot read the general folder '" + *options_.generalFolder + "'";
    }
    return "";
  }

  // The file given with --spec, or the result of the search from the second name.
  std::string specificationPath() {
    if (options_.specFile) return *options_.specFile;
    std::string directory = withTrailingSlash(fs_.currentDirectory());
    std::string fileName = specificationFileName(options_.positionals[1]);
    console_ << "specName: " << fileName << '\n' << "specPath: " << directory << '\n';
    const std::string searched = directory;
    try {
      return locateSpecification(fs_, fileName, directory);
    } catch (const Error&) {
      verboseSearch(fileName, searched);
      throw;
    }
  }

  // Loads the specification. A quiet run keeps the loader's lines and, when the load fails,
  // prints them on standard error, all but the progress line.
  bool load(DeclarationTable& declarations, const std::string& path) {
    if (!options_.quiet) return loadSpecification(declarations, path, fs_, console_);
    std::ostringstream lines;
    if (loadSpecification(declarations, path, fs_, lines)) return true;
    std::istringstream read(lines.str());
    for (std::string line; std::getline(read, line);) {
      if (line.rfind(kLoaderProgress, 0) != 0) streams_.err << line << '\n';
    }
    return false;
  }

  GeneralLibrary library() {
    if (!options_.generalFolder) return loadGeneralLibrary(fs_);
    return generalLibraryFromFolder(fs_, withTrailingSlash(*options_.generalFolder));
  }

  CheckedFiles check(const DeclarationTable& declarations, const std::string& specPath) {
    const std::string baseName = programBaseName(options_.positionals[0]);
    const LogLocation location{options_.logFile, options_.logDir, options_.noLog};
    CheckedFiles files{baseName + ".txt", logPath(baseName, location), specPath, ""};
    std::unique_ptr<InputFile> program = fs_.openForReading(files.program);
    if (!program) throw Error("can't open " + baseName + ".txt file for input");
    const GeneralLibrary operators = library();
    files.general = operators.folder;
    verboseLibrary(operators);
    refuseConflicts(files, operators);

    // Written beside its place and moved there when complete: a run that stops early leaves
    // an earlier log as it was. With findings outputs it goes into place with their files.
    std::optional<LogFile>& log = log_;
    CheckOptions checkOptions;
    checkOptions.afterParse = [&](const ReportBuilder& parsed) {
      if (!files.log) return;
      log.emplace(*files.log);
      if (!*log) throw Error("can't open " + *files.log + " file for output");
      writeLogHeader(parsed, *log);
    };
    const SourceBytes bytes =
        wantsProgramBytes(options_, streams_) ? SourceBytes::Keep : SourceBytes::Drop;
    const int status = checkProgram(store_, ProgramSource::fromFile(*program, bytes), declarations,
                                    operators, console_, checkOptions);
    if (files.log) {
      writeReport(store_, *log);
      if (wantsFindings(options_)) {
        log->prepare();
      } else {
        log->close();
      }
      if (!*log) throw Error("can't write " + *files.log + " file");
      verbose("log written to " + *files.log);
    }
    if (wantsFindings(options_) && parseStoppedEarly(store_, status)) {
      recover(files.program, declarations, operators);
    }
    return files;
  }

  // Checks the program again with the recovering parse, for the findings after the syntax
  // error that stopped the exact one.
  void recover(const std::string& path, const DeclarationTable& declarations,
               const GeneralLibrary& operators) {
    std::optional<std::string> text = fs_.readRegularFile(path);
    if (!text) return;
    recovered_ = std::make_unique<ReportBuilder>();
    CheckOptions options;
    options.recover = true;
    checkProgram(*recovered_, ProgramSource::fromText(*text), declarations, operators, silent_,
                 options);
    verbose("checked again past the syntax error");
  }

  // The outputs made from the findings, the quiet summary and the exit status.
  int finish(const CheckedFiles& files) {
    if (!wantsFindings(options_)) return kLogWritten;
    const ProgramFindings findings(store_, recovered_.get(), files.program);
    const FindingCounts counts = countFindings(findings, options_.rules);
    const bool failed = reachesFailLevel(counts.counts, options_.failOn);
    RunMetadata run;
    run.program = files.program;
    run.specification = files.specification;
    if (!files.general.empty()) run.general = files.general;
    run.log = files.log;
    run.exitStatus = failed ? kFindingsFailed : kLogWritten;
    run.workingDirectory = withTrailingSlash(fs_.currentDirectory());
    run.filteredOut = counts.filteredOut;
    const FindingOutputs outputs = findingOutputs(options_, streams_, findings, run,
                                                  store_.source.text, log_ ? &*log_ : nullptr);
    renderFindings(findings, options_.rules, outputs.inOrder(), run);
    return run.exitStatus;
  }

  // Refuses, before any file is written, an output that would overwrite an input of the run or
  // another of its outputs.
  void refuseConflicts(const CheckedFiles& files, const GeneralLibrary& operators) {
    std::vector<RunFile> inputs{{"program", files.program},
                                {"specification file", files.specification}};
    for (const std::string& name : operators.operators) {
      inputs.push_back({"operator file", operators.folder + name + ".txt"});
    }
    std::vector<RunFile> outputs;
    if (files.log) outputs.push_back({"log", *files.log});
    if (options_.jsonFile) outputs.push_back({"--json file", *options_.jsonFile});
    if (options_.sarifFile) outputs.push_back({"--sarif file", *options_.sarifFile});
    if (std::optional<std::string> refused = conflictingOutput(fs_, inputs, outputs)) {
      throw Refusal{*refused};
    }
  }

  void verbose(const std::string& line) {
    if (!options_.verbose) return;
    streams_.out.flush();  // keeps the two streams in order on one terminal
    streams_.err << "Vornix: " << line << '\n';
  }

  // The places a specification that was not found was looked for.
  void verboseSearch(const std::string& fileName, std::string level) {
    if (!options_.verbose) return;
    std::string places =
        "looked for " + fileName + " in " + level + " and for a folder \"spec\" in ";
    for (int step = 0; step < 3; ++step) {
      places += (step == 0 ? "" : ", ") + level;
      if (level == "/") break;
      parentDirectory(level);
    }
    verbose(places);
  }

  void verboseLibrary(const GeneralLibrary& operators) {
    if (operators.folder.empty()) return verbose("no general folder found");
    std::size_t count = operators.operators.size();
    verbose("general folder " + operators.folder + " with " + std::to_string(count) +
            (count == 1 ? " operator file" : " operator files"));
  }

  const Options& options_;
  bool anyOption_;
  FileSystem& fs_;
  Keyboard& keyboard_;
  const Streams& streams_;
  std::ostream silent_{nullptr};  // a stream without a buffer drops what it is given
  std::ostream& console_;
  std::ostream& stops_;
  ReportBuilder store_;
  std::unique_ptr<ReportBuilder> recovered_;
  std::optional<LogFile>
      log_;  // the log until it is in place  // the recovering parse's check, when it ran
};

}  // namespace

int runProgram(const std::vector<std::string>& arguments, FileSystem& fs, Keyboard& keyboard,
               const Streams& streams) {
  CommandLine line = parseCommandLine(arguments);
  if (!line.ok()) {
    streams.err << refusalText(line.error);
    return kNoLog;
  }
  if (line.options.help) {
    streams.out << helpText();
    return kLogWritten;
  }
  if (line.options.version) {
    streams.out << versionText();
    return kLogWritten;
  }
  if (line.options.listRules) {
    streams.out << ruleListText();
    return kLogWritten;
  }
  if (line.options.explain) {
    streams.out << ruleExplanationText(*line.options.explain);
    return kLogWritten;
  }
  if (line.options.lsp) return runLanguageServer(STDIN_FILENO, STDOUT_FILENO, streams.err);
  if (line.options.format) return runFormat(line.options, fs, std::cin, streams);
  // The project file counts only for a run with options; the two names alone stay as they were.
  if (line.anyOption) {
    ProjectFileLoad project = projectOfRun(fs, line.options);
    if (!project.ok()) {
      streams.err << "Vornix: " << project.error << '\n';
      return kNoLog;
    }
    if (project.project) line = parseCommandLine(arguments, projectDefaults(*project.project));
  }
  return CommandLineRun(line.options, line.anyOption, fs, keyboard, streams).run();
}

}  // namespace vornix
