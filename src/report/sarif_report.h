#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/finding.h"
#include "report/finding_renderer.h"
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

  // With `program`, the checked text of the run's program, columns in it are counted in code
  // points, as SARIF counts them, and so with `specification`, the text of the run's
  // specification file; without, the findings' columns are written as they are.
  SarifRenderer(std::ostream& out, const SourceText* program,
                const SourceText* specification = nullptr);
  ~SarifRenderer() override;
  void begin(const RunMetadata& run) override;
  void beginProgram(const RunMetadata& program, const SourceText* text) override;
  void add(FindingEntry& entry) override;
  void endProgram(const RunMetadata& program) override;
  void end(const RunMetadata& run) override;

 private:
  nlohmann::ordered_json notifications() const;

  std::ostream& out_;
  const SourceText* program_;  // of the program whose results come now
  const SourceText* specification_;
  std::unique_ptr<Artifacts> artifacts_;
  Finding converted_;
  std::string text_;  // what is not yet handed to out_
  std::size_t results_ = 0;
  std::vector<std::pair<std::string, std::string>> failures_;  // program, why its check failed
};

// The document of findings already made.
void writeSarifReport(std::ostream& out, const std::vector<Finding>& findings,
                      const RunMetadata& run);
nlohmann::ordered_json sarifReport(const std::vector<Finding>& findings, const RunMetadata& run);

}  // namespace vornix
