#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/finding.h"
#include "report/finding_renderer.h"
#include "report/ordered_batches.h"
#include "report/run_metadata.h"

namespace vornix {

// The findings of one run as one JSON document (its schema is doc/diagnostics.schema.json):
// program, specification, general, log, diagnostics and a summary of counts by severity;
// indented by two, with a final line end. Written as it goes: the head at the start, each
// diagnostic as it comes (only its own object is built), the summary at the end.
//
// A run of several programs gives the specification, the diagnostics of the specification file,
// then `programs`, one object per program with its program, general, log, diagnostics and
// summary as above (and `error` for a program whose check did not complete), then the summary
// of the whole run.
class JsonRenderer final : public FindingRenderer {
 public:
  // With `helpers`, the diagnostics are made and written on that many helper threads, in
  // batches, and written out in order; the source of the findings must then be safe to make
  // findings from several threads at once.
  explicit JsonRenderer(std::ostream& out, unsigned helpers = 0);
  ~JsonRenderer() override;
  void begin(const RunMetadata& run) override;
  void beginProgram(const RunMetadata& program, const SourceText* text) override;
  void add(FindingEntry& entry) override;
  void endProgram(const RunMetadata& program) override;
  void end(const RunMetadata& run) override;

 private:
  struct Batch;
  static constexpr std::size_t kBatch = 128;
  static constexpr std::size_t kDiagnosticRoom = 512;  // bytes a diagnostic takes, often more

  void addToBatch(FindingEntry& entry);
  void seal();
  void finishBatches();
  static void writeBatch(Batch& batch);
  // Ends the open list of diagnostics, its members at `depth`, and counts it in the total;
  // endDiagnostics writes its summary after it.
  void endList(int depth);
  void endDiagnostics(int depth);
  void handOver();

  std::ostream& out_;
  std::string text_;          // what is not yet handed to out_
  SeverityCounts counts_;     // of the open list of diagnostics
  SeverityCounts total_;      // of the lists ended, with several programs
  int depth_ = 1;             // of the open list's members
  std::size_t programs_ = 0;  // begun so far
  unsigned helpers_;
  std::size_t listed_ = 0;        // diagnostics handed to batches in the open list
  std::unique_ptr<Batch> batch_;  // the batch being filled
  std::unique_ptr<OrderedBatches<Batch>> batches_;
};

// The document of findings already made.
void writeJsonReport(std::ostream& out, const std::vector<Finding>& findings,
                     const RunMetadata& run);
nlohmann::ordered_json jsonReport(const std::vector<Finding>& findings, const RunMetadata& run);

// `value` dumped with an indent of two, every line after the first indented by `depth` levels
// more, as it stands inside a document dumped whole. Invalid UTF-8 in a message (a stray byte
// quoted by the scanner) becomes U+FFFD.
void appendIndented(std::string& text, const nlohmann::ordered_json& value, int depth);

}  // namespace vornix
