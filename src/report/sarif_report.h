#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/finding.h"
#include "report/finding_renderer.h"
#include "report/ordered_batches.h"
#include "report/run_metadata.h"

namespace vornix {

class SourceText;

// The findings of one run as a SARIF 2.1.0 log with one run: the tool with every rule, the
// results, then the files they point into and the invocation with its exit status. Paths that
// are relative are given against the base "%SRCROOT%", the run's working directory. Written as
// it goes, each result as it comes (only its own object is built), indented by two.
//
// A run of several programs is one SARIF run: every program an artifact and an analysis target,
// the results of every program in that run, and one invocation with the run's exit status and
// an error notification for each program whose check did not complete.
class SarifRenderer final : public FindingRenderer {
 public:
  class Artifacts;
  class BatchFiles;

  // With `program`, the checked text of the run's program, columns in it are counted in code
  // points, as SARIF counts them, and so with `specification`, the text of the run's
  // specification file; without, the findings' columns are written as they are. With
  // `helpers`, the results are made and written on that many helper threads, in batches, and
  // written out in order: `program` and `specification` (and the source of the findings) must
  // then stand while the document is made.
  SarifRenderer(std::ostream& out, const SourceText* program,
                const SourceText* specification = nullptr, unsigned helpers = 0);
  ~SarifRenderer() override;
  void begin(const RunMetadata& run) override;
  void beginProgram(const RunMetadata& program, const SourceText* text) override;
  void add(FindingEntry& entry) override;
  void endProgram(const RunMetadata& program) override;
  void end(const RunMetadata& run) override;

 private:
  struct Batch;
  static constexpr std::size_t kBatch = 128;
  static constexpr std::size_t kResultRoom = 1536;  // bytes a result takes, often more than enough

  nlohmann::ordered_json notifications() const;
  void countColumns(Finding& finding, const SourceText* program, const std::string& programFile,
                    const std::string& specificationFile) const;
  void addToBatch(FindingEntry& entry);
  void seal();
  void finishBatches();
  // On a helper thread with the batch's files; again on the owner with the run's artifacts.
  template <typename Files>
  void writeResults(Batch& batch, Files& files) const;
  void take(Batch& batch);

  std::ostream& out_;
  const SourceText* program_;  // of the program whose results come now
  const SourceText* specification_;
  std::unique_ptr<Artifacts> artifacts_;
  Finding converted_;
  std::string text_;  // what is not yet handed to out_
  std::size_t results_ = 0;
  std::vector<std::pair<std::string, std::string>> failures_;  // program, why its check failed
  unsigned helpers_;
  std::unique_ptr<Batch> batch_;  // the batch being filled
  std::unique_ptr<OrderedBatches<Batch>> batches_;
};

// The document of findings already made.
void writeSarifReport(std::ostream& out, const std::vector<Finding>& findings,
                      const RunMetadata& run);
nlohmann::ordered_json sarifReport(const std::vector<Finding>& findings, const RunMetadata& run);

}  // namespace vornix
