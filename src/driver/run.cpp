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
#include "common/text.h"
#include "driver/arguments.h"
#include "driver/baseline_file.h"
#include "driver/finding_outputs.h"
#include "driver/format_command.h"
#include "driver/help_text.h"
#include "driver/options.h"
#include "driver/output_conflicts.h"
#include "driver/program_batch.h"
#include "driver/program_check.h"
#include "driver/project_options.h"
#include "driver/rule_listing.h"
#include "frontend/program_findings.h"
#include "frontend/scanner_failure.h"
#include "lsp/server_loop.h"
#include "report/baseline.h"
#include "report/baseline_marks.h"
#include "report/finding_filter.h"
#include "report/finding_renderer.h"
#include "report/finding_summary.h"
#include "report/joined_findings.h"
#include "report/rule_levels.h"
#include "report/specification_findings.h"
#include "specification/declaration_table.h"
#include "specification/general_library.h"
#include "specification/spec_lint.h"
#include "specification/spec_loader.h"
#include "specification/spec_locator.h"

namespace vornix {
namespace {

constexpr char kUsage[] = "Usage:  Vornix <ASM Name> <Specification Name>\n";
constexpr char kTryHelp[] = "Try 'Vornix --help'.\n";
constexpr char kLoaderProgress[] = "Spec file: ";
constexpr char kOutOfMemory[] = "Error: out of memory.\n";

// A run refused before it touched any file, with the reason.
struct Refusal {
  std::string text;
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
    if (std::string refused = readBaseline(); !refused.empty()) {
      streams_.err << "Vornix: " << refused << '\n';
      return kNoLog;
    }
    try {
      if (fs_.currentDirectory().empty()) throw Error("can't read the current directory");
      DeclarationTable declarations;
      if (!options_.projectFile.empty()) verbose("project file " + options_.projectFile);
      std::string path = specificationPath();
      verbose("specification file " + path);
      if (!options_.specFile) specBytes_ = fs_.readRegularFile(path);
      if (wantsFindings(options_)) lintSpecification(path);
      if (!load(declarations, path)) return failedLoad(path);
      // One budget of threads: a single program's check draws on all of it, several programs
      // share it, one thread each.
      const unsigned budget = options_.jobs.value_or(defaultThreadCount());
      const CheckSetup setup{options_,
                             streams_,
                             fs_,
                             declarations,
                             path,
                             manyPrograms() ? 1u : budget,
                             manyPrograms() && wantsFindings(options_)};
      if (manyPrograms()) return checkMany(setup);
      ProgramCheck program(setup, options_.positionals[0]);
      check(program);
      return finish(program);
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
    if (options_.specFile) specBytes_ = fs_.readRegularFile(*options_.specFile);
    if (options_.specFile && !specBytes_) {
      return "cannot read the specification file '" + *options_.specFile + "'";
    }
    if (options_.generalFolder && !fs_.listDirectory(*options_.generalFolder)) {
      return "cannot read the general folder '" + *options_.generalFolder + "'";
    }
    return "";
  }

  // Reads the --baseline file; the reason it cannot be used (unreadable, or not a baseline), or
  // empty when it can or none is given.
  std::string readBaseline() {
    if (!options_.baseline) return "";
    BaselineLoad load = readBaselineFile(fs_, *options_.baseline);
    baseline_ = std::move(load.baseline);
    return load.error;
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
  // With several programs the console keeps the loader's lines to print them with each program,
  // as a run of its own would.
  bool load(DeclarationTable& declarations, const std::string& path) {
    if (!options_.quiet && !manyPrograms()) {
      return loadSpecificationRead(declarations, path, specBytes_, console_);
    }
    std::ostringstream lines;
    if (!options_.quiet) {
      const bool loaded = loadSpecificationRead(declarations, path, specBytes_, lines);
      loaderLines_ = std::move(lines).str();
      if (!loaded) console_ << loaderLines_;
      return loaded;
    }
    if (loadSpecificationRead(declarations, path, specBytes_, lines)) return true;
    std::istringstream read(lines.str());
    for (std::string line; std::getline(read, line);) {
      if (line.rfind(kLoaderProgress, 0) != 0) streams_.err << line << '\n';
    }
    return false;
  }

  // The specification lint's findings, located in the file at `path`: what the loader ignores
  // or reads otherwise than written and, when the load fails, why. A file that cannot be read
  // fails with the loader's words at its start.
  void lintSpecification(const std::string& path) {
    if (!specBytes_) {
      Finding unreadable;
      unreadable.rule = Rule::SpecError;
      unreadable.severity = defaultSeverity(Rule::SpecError);
      unreadable.message = std::string(specificationOpenFailure());
      unreadable.file = path;
      unreadable.range = SourceRange{1, 1, 1, 1};
      specFindings_.push_back(std::move(unreadable));
      return;
    }
    specText_ = SourceText::of(*specBytes_);
    specFindings_ = specificationFindings(vornix::lintSpecification(*specBytes_), path);
  }

  // A load that failed: the console has said why and no log is written. The findings outputs
  // still carry the specification's findings, in a run that did not complete.
  // With several programs the documents list every program, none of them checked.
  int failedLoad(const std::string& path) {
    if (!wantsFindings(options_)) return kNoLog;
    std::vector<CheckedFiles> programs;
    for (const std::string& name : options_.positionals) {
      programs.push_back(CheckedFiles{programBaseName(name) + ".txt", std::nullopt, path, ""});
      if (!manyPrograms()) break;
    }
    refuseConflicts(programs, GeneralLibrary{});
    RunMetadata run = metadata(path);
    run.exitStatus = kNoLog;
    run.completed = false;
    const FindingList specification(specFindings_);
    if (!manyPrograms()) {
      render(specification, run, SourceText(), {});
      return kNoLog;
    }
    run.manyPrograms = true;
    RunDocuments documents(options_, streams_, specText_);
    documents.begin(run, specification, options_.rules);
    for (const CheckedFiles& files : programs) {
      RunMetadata program = run;
      program.manyPrograms = false;
      program.program = files.program;
      program.error = "not checked: the specification file did not load";
      documents.addUnchecked(program);
    }
    // The text outputs show the specification's findings once, as for one program.
    const FindingOutputs text =
        programOutputs(options_, streams_, specification, run, SourceText(), specText_);
    renderFindings(specification, options_.rules, text.inOrder(), run);
    documents.end(run, nullptr, "");
    return kNoLog;
  }

  GeneralLibrary library() {
    if (!options_.generalFolder) return loadGeneralLibrary(fs_);
    return generalLibraryFromFolder(fs_, withTrailingSlash(*options_.generalFolder));
  }

  // Checks the one program of the run; its findings stay in `check` for finish().
  void check(ProgramCheck& check) {
    check.open();
    const GeneralLibrary operators = library();
    verboseLibrary(operators);
    refuseConflicts({check.files()}, operators);
    check.run(operators, console_, [this](const std::string& line) { verbose(line); });
  }

  // The outputs made from the findings, the quiet summary and the exit status. With several
  // programs, `documents` are the run's, and this program's turn adds its part to them.
  int finish(ProgramCheck& check, RunDocuments* documents = nullptr) {
    if (!wantsFindings(options_)) return kLogWritten;
    const CheckedFiles& files = check.files();
    const ProgramFindings& found = check.findings();
    const BaselineMarks marks =
        wantsBaseline(options_)
            ? markBaseline(found, check.source(), files.program, baseline_ ? &*baseline_ : nullptr)
            : BaselineMarks{};
    const MarkedFindings marked(found, marks);
    const FindingSource& program =
        wantsBaseline(options_) ? static_cast<const FindingSource&>(marked) : found;
    RunMetadata run = programMetadata(files);
    const FindingList specification(specFindings_);
    const JoinedFindings findings(specification, program);
    if (documents != nullptr) {
      if (options_.writeBaseline) {
        for (const std::string& fingerprint :
             recordedFingerprints(program, marks, options_.rules)) {
          baselineEntries_.push_back(programEntry(files.program, fingerprint));
        }
      }
      renderTurn(findings, run, check.source(), *documents);
      if (std::unique_ptr<LogFile> log = check.takePendingLog()) {
        documents->hold(std::move(log), *files.log);
        heldLogs_.push_back(*files.log);
      }
      return run.exitStatus;
    }
    std::vector<PreparedFile> prepared;
    std::unique_ptr<LogFile> baselineFile;
    if (options_.writeBaseline) {
      baselineFile = prepareBaselineFile(*options_.writeBaseline,
                                         recordedFingerprints(program, marks, options_.rules),
                                         BaselineForm::OneProgram);
      prepared.push_back({baselineFile.get(), *options_.writeBaseline});
    }
    std::unique_ptr<LogFile> log = check.takePendingLog();
    if (log) {
      prepared.push_back(
          {log.get(), *files.log, [this, &files] { verbose("log written to " + *files.log); }});
    }
    render(findings, run, check.source(), std::move(prepared));
    return run.exitStatus;
  }

  // What the documents say of a checked program.
  RunMetadata programMetadata(const CheckedFiles& files) {
    RunMetadata run = metadata(files.specification);
    run.program = files.program;
    if (!files.general.empty()) run.general = files.general;
    run.log = files.log;
    return run;
  }

  // With --spec (or a project specification) every name is a program.
  bool manyPrograms() const { return options_.specFile && options_.positionals.size() > 1; }

  // What one program of several printed, kept until its turn, and how its check ended.
  struct ProgramOutput {
    std::string out;
    std::string err;
    int status = kLogWritten;
    std::string error;  // why the check did not complete
  };

  // Checks every program named, on the threads -j allows, each with its own log, the
  // specification and the general folder loaded once; what each prints comes out whole in the
  // order given. The exit status is the worst.
  int checkMany(const CheckSetup& setup) {
    std::vector<std::unique_ptr<ProgramCheck>> checks;
    std::vector<CheckedFiles> files;
    for (const std::string& name : options_.positionals) {
      checks.push_back(std::make_unique<ProgramCheck>(setup, name));
      files.push_back(checks.back()->files());
    }
    const GeneralLibrary operators = library();
    verboseLibrary(operators);
    refuseConflicts(files, operators);
    RunMetadata run = metadata(setup.specification);
    run.manyPrograms = true;
    std::optional<RunDocuments> documents;
    if (wantsFindings(options_)) {
      documents.emplace(options_, streams_, specText_);
      documents->begin(run, FindingList(specFindings_), options_.rules);
    }
    std::vector<ProgramOutput> printed(checks.size());
    int worst = kLogWritten;
    runInOrder(
        checks.size(), options_.jobs.value_or(defaultThreadCount()),
        [&](std::size_t index) { printed[index] = checkBuffered(*checks[index], operators); },
        [&](std::size_t index) {
          worst = worse(worst,
                        report(*checks[index], printed[index], documents ? &*documents : nullptr));
          checks[index].reset();
          printed[index] = {};
        });
    if (documents) worst = endDocuments(*documents, run, worst);
    if (options_.quiet) {
      SummaryClauses clauses;
      clauses.filteredOut = totalFilteredOut_;
      streams_.err << summaryLine("total", total_, clauses) << '\n';
    }
    return worst;
  }

  // Ends the documents of several programs with the run's status and puts every file of the
  // run in place; the run's status, or that of a file that could not be written.
  int endDocuments(RunDocuments& documents, RunMetadata& run, int worst) {
    run.exitStatus = worst;
    run.completed = allCompleted_;
    try {
      std::unique_ptr<LogFile> baseline;
      if (options_.writeBaseline) {
        baseline = prepareBaselineFile(*options_.writeBaseline, std::move(baselineEntries_),
                                       BaselineForm::ManyPrograms);
      }
      documents.end(run, std::move(baseline), options_.writeBaseline.value_or(""));
      for (const std::string& log : heldLogs_) verbose("log written to " + log);
    } catch (const Error& error) {
      stops_ << error.displayText();
      return kNoLog;
    }
    return worst;
  }

  // The worse of two exit statuses: a scanner failure, then a run without its log, then
  // findings at the fail level, then a log written.
  static int worse(int a, int b) {
    auto rank = [](int status) {
      constexpr int kRanks[] = {0, 2, 3, 1};  // by status 0, 1, 2, 3
      return kRanks[status];
    };
    return rank(b) > rank(a) ? b : a;
  }

  // Checks one program of several on a thread of its own, everything it prints kept.
  ProgramOutput checkBuffered(ProgramCheck& check, const GeneralLibrary& operators) {
    std::ostringstream out;
    out << loaderLines_;
    std::ostringstream err;
    std::ostream silent(nullptr);
    std::ostream& console = options_.quiet ? silent : out;
    std::ostream& stops = options_.quiet ? err : out;
    ProgramOutput result;
    try {
      check.open();
      check.run(operators, console, [&](const std::string& line) {
        if (options_.verbose) err << "Vornix: " << line << '\n';
      });
    } catch (const Error& error) {
      stops << error.displayText();
      result.status = kNoLog;
      result.error = error.what();
    } catch (const ScannerFailure& failure) {
      err << failure.what() << '\n';
      result.status = kScannerFailure;
      result.error = failure.what();
    }
    result.out = std::move(out).str();
    result.err = std::move(err).str();
    return result;
  }

  // Prints what one program of several printed and makes its findings outputs, in its turn.
  int report(ProgramCheck& check, const ProgramOutput& printed, RunDocuments* documents) {
    streams_.out << printed.out;
    streams_.out.flush();
    streams_.err << printed.err;
    if (printed.status != kLogWritten) {
      allCompleted_ = false;
      if (documents != nullptr) failedInDocuments(*documents, check, printed);
      return printed.status;
    }
    try {
      return finish(check, documents);
    } catch (const Error& error) {
      allCompleted_ = false;
      stops_ << error.displayText();
      return kNoLog;
    }
  }

  // A program whose check did not complete, in the documents: its files and why, no finding.
  void failedInDocuments(RunDocuments& documents, const ProgramCheck& check,
                         const ProgramOutput& printed) {
    RunMetadata program = programMetadata(check.files());
    program.log.reset();
    program.general.reset();
    program.error = printed.error;
    program.completed = false;
    program.exitStatus = printed.status;
    documents.addUnchecked(program);
  }

  RunMetadata metadata(const std::string& specification) {
    RunMetadata run;
    run.program = programBaseName(options_.positionals[0]) + ".txt";
    run.specification = specification;
    run.workingDirectory = withTrailingSlash(fs_.currentDirectory());
    return run;
  }

  // Counts the findings: a run that completed gets its exit status from --fail-on, and the
  // total line of several programs adds them.
  void count(const FindingSource& findings, RunMetadata& run) {
    const FindingCounts counts = countFindings(findings, options_.rules);
    run.filteredOut = counts.filteredOut;
    if (run.completed) {
      run.exitStatus =
          reachesFailLevel(counts.counts, options_.failOn) ? kFindingsFailed : kLogWritten;
    }
    total_.errors += counts.counts.errors;
    total_.warnings += counts.counts.warnings;
    total_.afterSyntaxError += counts.counts.afterSyntaxError;
    total_.baselined += counts.counts.baselined;
    totalFilteredOut_ += counts.filteredOut;
  }

  // Writes the outputs the options ask for.
  void render(const FindingSource& findings, RunMetadata& run, const SourceText& program,
              std::vector<PreparedFile> prepared) {
    count(findings, run);
    const FindingOutputs outputs =
        findingOutputs(options_, streams_, findings, run, program, specText_, std::move(prepared));
    // One program's outputs take its findings at once, on the threads its check had.
    const unsigned threads = manyPrograms() ? 1 : outputThreads(options_);
    renderFindings(findings, options_.rules, outputs.inOrder(), run, threads);
  }

  // Writes one program's turn of a run of several: its part of the run's documents and the text
  // outputs made for it.
  void renderTurn(const FindingSource& findings, RunMetadata& run, const SourceText& program,
                  RunDocuments& documents) {
    count(findings, run);
    std::vector<std::unique_ptr<FindingRenderer>> turn =
        documents.programParts(&program, specFindings_.size());
    FindingOutputs outputs = programOutputs(options_, streams_, findings, run, program, specText_);
    for (auto& output : outputs.renderers) turn.push_back(std::move(output));
    std::vector<FindingRenderer*> renderers;
    for (const auto& renderer : turn) renderers.push_back(renderer.get());
    renderFindings(findings, options_.rules, renderers, run);
  }

  // Refuses, before any file is written, an output that would overwrite an input of the run or
  // another of its outputs.
  void refuseConflicts(const std::vector<CheckedFiles>& programs, const GeneralLibrary& operators) {
    std::vector<RunFile> inputs{{"specification file", programs.front().specification}};
    for (const CheckedFiles& files : programs) inputs.push_back({"program", files.program});
    if (options_.baseline) inputs.push_back({"--baseline file", *options_.baseline});
    for (const std::string& name : operators.operators) {
      inputs.push_back({"operator file", operators.folder + name + ".txt"});
    }
    std::vector<RunFile> outputs;
    for (const CheckedFiles& files : programs) {
      if (files.log) outputs.push_back({"log", *files.log, programBaseName(files.program)});
    }
    if (options_.jsonFile) outputs.push_back({"--json file", *options_.jsonFile});
    if (options_.sarifFile) outputs.push_back({"--sarif file", *options_.sarifFile});
    if (options_.writeBaseline)
      outputs.push_back({"--write-baseline file", *options_.writeBaseline});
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
  std::string loaderLines_;  // what loading the specification printed, with several programs
  SeverityCounts total_;     // the findings of every program, for the total line
  std::size_t totalFilteredOut_ = 0;
  std::vector<std::string> heldLogs_;     // the logs the documents of several programs put in place
  std::optional<std::string> specBytes_;  // the specification file as read, once
  SourceText specText_;                   // its lines, when it was read
  std::vector<Finding> specFindings_;     // the specification lint's, when findings are asked for
  std::optional<Baseline> baseline_;      // the --baseline file's, when one is given
  std::vector<std::string> baselineEntries_;  // of every program so far, for --write-baseline
  bool allCompleted_ = true;                  // every program's check so far ran to its end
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
