#include "driver/finding_outputs.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "common/error.h"
#include "common/file_system_sync.h"
#include "common/source_text.h"
#include "driver/baseline_file.h"
#include "driver/document_target.h"
#include "driver/options.h"
#include "driver/program_batch.h"
#include "driver/run.h"
#include "report/compiler_style.h"
#include "report/json_report.h"
#include "report/sarif_report.h"
#include "report/summary_renderer.h"

namespace vornix {
namespace {

// Free memory at the top of a heap beyond which the allocator gives it back to the system.
constexpr int kTrimThreshold = 128 * 1024;

// The outputs take and let go of memory batch after batch, on threads of their own. The
// allocator's own rule keeps up to twice the largest block freed so far (tens of megabytes once
// the check has let its tables go) in every heap, which would add to the run's peak: from here
// on, what is let go goes back at once, and what the check let go goes back first.
void giveBackFreedMemory() {
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
  malloc_trim(0);
}

bool showsCarets(const Options& options, const Streams& streams) {
  if (options.noSourceLines) return false;
  return streams.errIsTerminal || options.color == ColorMode::Always;
}

// A document in its target: the document's renderer, and at its end the target finished.
template <typename Renderer>
class DocumentOutput final : public FindingRenderer {
 public:
  template <typename... Arguments>
  DocumentOutput(DocumentTarget& target, Arguments&&... arguments)
      : target_(target), renderer_(target.stream(), std::forward<Arguments>(arguments)...) {}
  void begin(const RunMetadata& run) override { renderer_.begin(run); }
  void beginProgram(const RunMetadata& program, const SourceText* text) override {
    renderer_.beginProgram(program, text);
  }
  void add(FindingEntry& entry) override { renderer_.add(entry); }
  void endProgram(const RunMetadata& program) override { renderer_.endProgram(program); }
  void end(const RunMetadata& run) override {
    renderer_.end(run);
    target_.finish();
  }

 private:
  DocumentTarget& target_;
  Renderer renderer_;
};

// A document's part in the turn of one program of several: the turn's begin and end are the
// program's, and the findings of no program (the first `skipped` of the turn) are left out, the
// document having had them once before the first program.
class ProgramPart final : public FindingRenderer {
 public:
  ProgramPart(FindingRenderer& document, const SourceText* text, std::size_t skipped)
      : document_(document), text_(text), skipped_(skipped) {}
  void begin(const RunMetadata& program) override { document_.beginProgram(program, text_); }
  void add(FindingEntry& entry) override {
    if (entry.ordinal() >= skipped_) document_.add(entry);
  }
  void end(const RunMetadata& program) override { document_.endProgram(program); }

 private:
  FindingRenderer& document_;
  const SourceText* text_;
  std::size_t skipped_;
};

// No output but a point in the order of ends: there every file of the run, each complete on
// disk by then, is put in place, the documents first and the log last, so that a run that fails
// earlier changes none of them. What ends after it (standard error, a document on standard
// output) can state the run's real end.
class FileCommit final : public FindingRenderer {
 public:
  FileCommit(std::vector<DocumentTarget*> documents, std::vector<PreparedFile> prepared)
      : documents_(std::move(documents)), prepared_(std::move(prepared)) {}
  bool takesFindings() const override { return false; }
  void begin(const RunMetadata&) override {}
  void add(FindingEntry&) override {}
  void end(const RunMetadata&) override {
    for (DocumentTarget* document : documents_) document->commit(&earlier_);
    for (const PreparedFile& prepared : prepared_) {
      if (prepared.file->replacesByRename()) earlier_.hold(prepared.path);
      prepared.file->commit();
      if (!*prepared.file) throw Error("can't write " + prepared.path + " file");
      if (prepared.committed) prepared.committed();
    }
    earlier_.release();  // while the outputs after the commit are written
  }

 private:
  std::vector<DocumentTarget*> documents_;
  std::vector<PreparedFile> prepared_;
  EarlierFiles earlier_;
};

class CompilerTextOutput final : public FindingRenderer {
 public:
  CompilerTextOutput(const Options& options, const Streams& streams, const FindingSource& findings,
                     const RunMetadata& run, const SourceText& program,
                     const SourceText& specification, unsigned helpers)
      : style_(styleFor(options, streams)),
        sources_{{run.program, &program}, {run.specification, &specification}},
        renderer_(streams.err, findings, sources_, style_, helpers),
        showsBaselined_(options.showBaselined) {}
  void begin(const RunMetadata& run) override { renderer_.begin(run); }
  void add(FindingEntry& entry) override {
    if (entry.baseline() == BaselineState::Unchanged && !showsBaselined_) return;
    renderer_.add(entry);
  }
  void findingsTaken() override { renderer_.findingsTaken(); }
  void end(const RunMetadata& run) override { renderer_.end(run); }

 private:
  static TextStyle styleFor(const Options& options, const Streams& streams) {
    TextStyle style;
    style.color = colorEnabled(options.color, streams.errIsTerminal, streams.noColor, streams.term);
    style.carets = showsCarets(options, streams);
    return style;
  }

  TextStyle style_;
  SourceTexts sources_;
  CompilerStyleRenderer renderer_;
  bool showsBaselined_;
};

struct OutputContext {
  const Options& options;
  const Streams& streams;
  const FindingSource& findings;
  const RunMetadata& run;
  const SourceText& program;
  const SourceText& specification;
  DocumentTarget* document;  // for a document, its target
  // The helper threads the output is written on: none for the documents of several programs,
  // which are told of each program's findings only for its turn.
  unsigned helpers;
};

// The registry: each output, whether the options ask for it, the option that names its target
// when it is a document, and how it is made, in the order they end.
struct OutputRow {
  bool (*wanted)(const Options& options);
  std::optional<std::string> Options::*target;
  std::unique_ptr<FindingRenderer> (*make)(const OutputContext& context);
  // The output's share of the run's threads, about the work a finding gives it: each output that
  // takes the findings takes them on a thread of its own and is written with helpers by that
  // share; 0 for an output that takes no finding.
  unsigned weight = 0;
};

constexpr OutputRow kOutputs[] = {
    {[](const Options& o) { return o.diagnostics == DiagnosticsFormat::Gcc; }, nullptr,
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<CompilerTextOutput>(c.options, c.streams, c.findings, c.run,
                                                   c.program, c.specification, c.helpers);
     },
     2},
    {[](const Options& o) { return o.jsonFile.has_value(); }, &Options::jsonFile,
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<DocumentOutput<JsonRenderer>>(*c.document, c.helpers);
     },
     3},
    {[](const Options& o) { return o.sarifFile.has_value(); }, &Options::sarifFile,
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<DocumentOutput<SarifRenderer>>(*c.document, &c.program,
                                                              &c.specification, c.helpers);
     },
     5},
    {[](const Options& o) { return o.quiet; }, nullptr,
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<SummaryRenderer>(c.streams.err, c.findings, c.options.rules);
     },
     0},
};

}  // namespace

bool wantsFindings(const Options& options) {
  if (options.failOn != FailLevel::Never || wantsBaseline(options)) return true;
  for (const OutputRow& row : kOutputs) {
    if (row.wanted(options)) return true;
  }
  return false;
}

SourceBytes programBytes(const Options& options, const Streams& streams) {
  if (!wantsFindings(options)) return SourceBytes::Unindexed;
  const bool showsLines =
      options.diagnostics == DiagnosticsFormat::Gcc && showsCarets(options, streams);
  if (showsLines || wantsBaseline(options)) return SourceBytes::Keep;
  return makesFindings(options) ? SourceBytes::SetAside : SourceBytes::AsideOnly;
}

bool makesFindings(const Options& options) {
  return options.diagnostics == DiagnosticsFormat::Gcc || options.jsonFile.has_value() ||
         options.sarifFile.has_value() || wantsBaseline(options);
}

bool wantsBaseline(const Options& options) {
  return options.baseline || options.writeBaseline;
}

unsigned outputThreads(const Options& options) {
  // Every thread takes address space (its stack, its own heap): under a limit of address space
  // the outputs are written on the calling thread alone.
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_cur != RLIM_INFINITY) return 1;
  return options.jobs.value_or(defaultThreadCount());
}

// The helper threads `output` of one program's findings is written on: the run's threads shared
// out by weight among the outputs that take the findings. The threads of those outputs mostly
// hand text on and wait, so they are not counted in the share; a lone output has all but its
// own.
unsigned outputHelpers(const Options& options, const OutputRow& output) {
  const unsigned threads = outputThreads(options);
  unsigned weights = 0;
  for (const OutputRow& row : kOutputs) {
    if (row.wanted(options)) weights += row.weight;
  }
  if (output.weight == 0) return 0;
  return std::min(threads - 1, threads * output.weight / weights);
}

FindingOutputs programOutputs(const Options& options, const Streams& streams,
                              const FindingSource& findings, const RunMetadata& run,
                              const SourceText& program, const SourceText& specification) {
  FindingOutputs outputs;
  for (const OutputRow& row : kOutputs) {
    if (row.target != nullptr || !row.wanted(options)) continue;
    // The checks of the programs after this one go on meanwhile, on the run's threads.
    const unsigned helpers = std::min(outputHelpers(options, row), 4u);
    outputs.renderers.push_back(row.make(
        OutputContext{options, streams, findings, run, program, specification, nullptr, helpers}));
  }
  return outputs;
}

RunDocuments::RunDocuments(const Options& options, const Streams& streams,
                           const SourceText& specification) {
  // A document is made without the run's findings and metadata: it is told of them as they come.
  const std::vector<Finding> noFindings;
  const FindingList none(noFindings);
  const RunMetadata run;
  for (const OutputRow& row : kOutputs) {
    if (row.target == nullptr || !row.wanted(options)) continue;
    targets_.push_back(std::make_unique<DocumentTarget>(*(options.*row.target), streams.out,
                                                        outputThreads(options)));
    documents_.push_back(row.make(OutputContext{options, streams, none, run, noProgram_,
                                                specification, targets_.back().get(), 0}));
  }
}

RunDocuments::~RunDocuments() = default;

void RunDocuments::begin(const RunMetadata& run, const FindingSource& runFindings,
                         const RuleSettings& settings) {
  std::vector<FindingRenderer*> documents;
  for (const auto& document : documents_) documents.push_back(document.get());
  for (FindingRenderer* document : documents) document->begin(run);
  addFindings(runFindings, settings, documents);
}

std::vector<std::unique_ptr<FindingRenderer>> RunDocuments::programParts(const SourceText* text,
                                                                         std::size_t skipped) {
  std::vector<std::unique_ptr<FindingRenderer>> parts;
  for (const auto& document : documents_) {
    parts.push_back(std::make_unique<ProgramPart>(*document, text, skipped));
  }
  return parts;
}

void RunDocuments::addUnchecked(const RunMetadata& program) {
  for (const auto& document : documents_) {
    document->beginProgram(program, nullptr);
    document->endProgram(program);
  }
}

void RunDocuments::hold(std::unique_ptr<LogFile> log, const std::string& path) {
  held_.push_back(HeldFile{std::move(log), path});
}

void RunDocuments::end(const RunMetadata& run, std::unique_ptr<LogFile> baseline,
                       const std::string& baselinePath) {
  for (std::size_t i = 0; i < documents_.size(); ++i) {
    if (targets_[i]->isFile()) documents_[i]->end(run);
  }
  for (const auto& target : targets_) target->commit(&earlier_);
  earlier_.release();
  if (baseline) commitBaselineFile(*baseline, baselinePath);
  std::vector<std::string> paths;
  for (const HeldFile& held : held_) {
    if (held.file->replacesByRename()) paths.push_back(held.path);
  }
  if (!paths.empty() && !syncFileSystems(paths)) throw Error("can't write " + paths[0] + " file");
  for (const HeldFile& held : held_) {
    held.file->commit();
    if (!*held.file) throw Error("can't write " + held.path + " file");
  }
  held_.clear();
  for (std::size_t i = 0; i < documents_.size(); ++i) {
    if (!targets_[i]->isFile()) documents_[i]->end(run);
  }
}

FindingOutputs findingOutputs(const Options& options, const Streams& streams,
                              const FindingSource& findings, const RunMetadata& run,
                              const SourceText& program, const SourceText& specification,
                              std::vector<PreparedFile> prepared) {
  if (makesFindings(options)) giveBackFreedMemory();
  FindingOutputs outputs;
  std::vector<std::unique_ptr<FindingRenderer>> afterCommit;
  std::vector<DocumentTarget*> files;
  for (const OutputRow& row : kOutputs) {
    if (!row.wanted(options)) continue;
    DocumentTarget* document = nullptr;
    if (row.target != nullptr) {
      outputs.documents.push_back(std::make_unique<DocumentTarget>(
          *(options.*row.target), streams.out, outputThreads(options)));
      document = outputs.documents.back().get();
    }
    std::unique_ptr<FindingRenderer> output =
        row.make(OutputContext{options, streams, findings, run, program, specification, document,
                               outputHelpers(options, row)});
    if (document != nullptr && document->isFile()) {
      files.push_back(document);
      outputs.renderers.push_back(std::move(output));
    } else {
      afterCommit.push_back(std::move(output));
    }
  }
  outputs.renderers.push_back(std::make_unique<FileCommit>(std::move(files), std::move(prepared)));
  for (auto& output : afterCommit) outputs.renderers.push_back(std::move(output));
  return outputs;
}

std::vector<FindingRenderer*> FindingOutputs::inOrder() const {
  std::vector<FindingRenderer*> order;
  for (const auto& renderer : renderers) order.push_back(renderer.get());
  return order;
}

}  // namespace vornix
