#include "driver/finding_outputs.h"

#include <fstream>
#include <optional>
#include <ostream>
#include <string>

#include "common/error.h"
#include "common/source_text.h"
#include "driver/options.h"
#include "driver/run.h"
#include "report/compiler_style.h"
#include "report/json_report.h"
#include "report/sarif_report.h"
#include "report/summary_renderer.h"

namespace vornix {
namespace {

constexpr char kStandardOutput[] = "-";

bool showsCarets(const Options& options, const Streams& streams) {
  if (options.noSourceLines) return false;
  return streams.errIsTerminal || options.color == ColorMode::Always;
}

// A document's target: a file it opens, or standard output.
class DocumentTarget {
 public:
  DocumentTarget(const std::string& target, std::ostream& standardOutput) : target_(target) {
    if (target == kStandardOutput) {
      out_ = &standardOutput;
      return;
    }
    file_.emplace(target, std::ios::out | std::ios::trunc);
    if (!*file_) throw Error("can't open " + target + " file for output");
    out_ = &*file_;
  }

  std::ostream& stream() { return *out_; }

  void close() {
    out_->flush();
    if (!file_) return;
    file_->close();
    if (!*file_) throw Error("can't write " + target_ + " file");
  }

 private:
  std::string target_;
  std::optional<std::ofstream> file_;
  std::ostream* out_ = nullptr;
};

class JsonOutput final : public FindingRenderer {
 public:
  JsonOutput(const std::string& target, std::ostream& standardOutput)
      : target_(target, standardOutput), renderer_(target_.stream()) {}
  void begin(const RunMetadata& run) override { renderer_.begin(run); }
  void add(FindingEntry& entry) override { renderer_.add(entry); }
  void end(const RunMetadata& run) override {
    renderer_.end(run);
    target_.close();
  }

 private:
  DocumentTarget target_;
  JsonRenderer renderer_;
};

class SarifOutput final : public FindingRenderer {
 public:
  SarifOutput(const std::string& target, std::ostream& standardOutput, const SourceText& program,
              const SourceText& specification)
      : target_(target, standardOutput), renderer_(target_.stream(), &program, &specification) {}
  void begin(const RunMetadata& run) override { renderer_.begin(run); }
  void add(FindingEntry& entry) override { renderer_.add(entry); }
  void end(const RunMetadata& run) override {
    renderer_.end(run);
    target_.close();
  }

 private:
  DocumentTarget target_;
  SarifRenderer renderer_;
};

class CompilerTextOutput final : public FindingRenderer {
 public:
  CompilerTextOutput(const Options& options, const Streams& streams, const FindingSource& findings,
                     const RunMetadata& run, const SourceText& program,
                     const SourceText& specification)
      : style_(styleFor(options, streams)),
        sources_{{run.program, &program}, {run.specification, &specification}},
        renderer_(streams.err, findings, sources_, style_) {}
  void begin(const RunMetadata& run) override { renderer_.begin(run); }
  void add(FindingEntry& entry) override { renderer_.add(entry); }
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
};

struct OutputContext {
  const Options& options;
  const Streams& streams;
  const FindingSource& findings;
  const RunMetadata& run;
  const SourceText& program;
  const SourceText& specification;
};

// The registry: each output, whether the options ask for it and how it is made, in the order
// they are written.
struct OutputRow {
  bool (*wanted)(const Options& options);
  std::unique_ptr<FindingRenderer> (*make)(const OutputContext& context);
};

constexpr OutputRow kOutputs[] = {
    {[](const Options& o) { return o.diagnostics == DiagnosticsFormat::Gcc; },
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<CompilerTextOutput>(c.options, c.streams, c.findings, c.run,
                                                   c.program, c.specification);
     }},
    {[](const Options& o) { return o.jsonFile.has_value(); },
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<JsonOutput>(*c.options.jsonFile, c.streams.out);
     }},
    {[](const Options& o) { return o.sarifFile.has_value(); },
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<SarifOutput>(*c.options.sarifFile, c.streams.out, c.program,
                                            c.specification);
     }},
    {[](const Options& o) { return o.quiet; },
     [](const OutputContext& c) -> std::unique_ptr<FindingRenderer> {
       return std::make_unique<SummaryRenderer>(c.streams.err);
     }},
};

}  // namespace

bool wantsFindings(const Options& options) {
  if (options.failOn != FailLevel::Never) return true;
  for (const OutputRow& row : kOutputs) {
    if (row.wanted(options)) return true;
  }
  return false;
}

bool wantsProgramBytes(const Options& options) {
  return wantsFindings(options);
}

std::vector<std::unique_ptr<FindingRenderer>> findingOutputs(
    const Options& options, const Streams& streams, const FindingSource& findings,
    const RunMetadata& run, const SourceText& program, const SourceText& specification) {
  const OutputContext context{options, streams, findings, run, program, specification};
  std::vector<std::unique_ptr<FindingRenderer>> outputs;
  for (const OutputRow& row : kOutputs) {
    if (row.wanted(options)) outputs.push_back(row.make(context));
  }
  return outputs;
}

}  // namespace vornix
