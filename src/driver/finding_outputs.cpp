#include "driver/finding_outputs.h"

#include <optional>
#include <ostream>
#include <string>

#include "common/error.h"
#include "common/source_text.h"
#include "driver/document_target.h"
#include "driver/options.h"
#include "driver/run.h"
#include "report/compiler_style.h"
#include "report/json_report.h"
#include "report/sarif_report.h"
#include "report/summary_renderer.h"

namespace vornix {
namespace {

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
  void add(FindingEntry& entry) override { renderer_.add(entry); }
  void end(const RunMetadata& run) override {
    renderer_.end(run);
    target_.finish();
  }

 private:
  DocumentTarget& target_;
  Renderer renderer_;
};

// No output but a point in the order of ends: there every file of the run, each complete on
// disk by then, is put in place, the documents first and the log last, so that a run that fails
// earlier changes none of them. What ends after it (standard error, a document on standard
// output) can state the run's real end.
class FileCommit final : public FindingRenderer {
 public:
  FileCommit(std::vector<DocumentTarget*> documents, std::vector<PreparedFile> prepared)
      : documents_(std::move(documents)), prepared_(std::move(prepared)) {}
  void begin(const RunMetadata&) override {}
  void add(FindingEntry&) override {}
  void end(const RunMetadata&) override {
    for (DocumentTarget* document : documents_) document->commit();
    for (const PreparedFile& prepared : prepared_) {
      prepared.file->commit();
      if (!*prepared.file) throw Error("can't write " + prepared.path + " file");
    }
  }

 private:
  std::vector<DocumentTarget*> documents_;
  std::vector<PreparedFile> prepared_;
};

class CompilerTextOutput final : public FindingRenderer {
 public:
  CompilerTextOutput(const Options& options, const Streams& streams, const FindingSource& findings,
                     const RunMetadata& run, const SourceText& program,
                     const SourceText& specification)
      : style_(styleFor(options, streams)),
        sources_{{run.program, &program}, {run.specification, &specification}},
        renderer_(streams.err, findings, sources_, style_),
        showsBaselined_(options.showBaselined) {}
  void begin(const RunMetadata& run) override { renderer_.begin(run); }
  void add(FindingEntry& entry) override {
    if (entry.baseline() == BaselineState::Unchanged && !showsBaselined_) return;
    renderer_.add(entry);
  }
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
};

// The registry: each output, whether the options ask for it, the option that names its target
// when it is a document, and how it is made, in the order they end.
struct OutputRow {
  bool (*wanted)(const Options& options);
  std::optional<std::string> Options::*target;
  std::unique_ptr<FindingRenderer> (*make)(const OutputContext& context);
};

constexpr OutputRow kOutputs[] = {
    {[](const Options& o) { return o.diagnostics == DiagnosticsFormat::Gcc; }, nullptr,
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<CompilerTextOutput>(c.options, c.streams, c.findings, c.run,
                                                   c.program, c.specification);
     }},
    {[](const Options& o) { return o.jsonFile.has_value(); }, &Options::jsonFile,
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<DocumentOutput<JsonRenderer>>(*c.document);
     }},
    {[](const Options& o) { return o.sarifFile.has_value(); }, &Options::sarifFile,
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<DocumentOutput<SarifRenderer>>(*c.document, &c.program,
                                                              &c.specification);
     }},
    {[](const Options& o) { return o.quiet; }, nullptr,
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<SummaryRenderer>(c.streams.err);
     }},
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
  if (!wantsFindings(options)) return SourceBytes::Drop;
  const bool showsLines =
      options.diagnostics == DiagnosticsFormat::Gcc && showsCarets(options, streams);
  return showsLines || wantsBaseline(options) ? SourceBytes::Keep : SourceBytes::SetAside;
}

bool wantsBaseline(const Options& options) {
  return options.baseline || options.writeBaseline;
}

FindingOutputs findingOutputs(const Options& options, const Streams& streams,
                              const FindingSource& findings, const RunMetadata& run,
                              const SourceText& program, const SourceText& specification,
                              std::vector<PreparedFile> prepared) {
  FindingOutputs outputs;
  std::vector<std::unique_ptr<FindingRenderer>> afterCommit;
  std::vector<DocumentTarget*> files;
  for (const OutputRow& row : kOutputs) {
    if (!row.wanted(options)) continue;
    DocumentTarget* document = nullptr;
    if (row.target != nullptr) {
      outputs.documents.push_back(
          std::make_unique<DocumentTarget>(*(options.*row.target), streams.out));
      document = outputs.documents.back().get();
    }
    std::unique_ptr<FindingRenderer> output =
        row.make(OutputContext{options, streams, findings, run, program, specification, document});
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
