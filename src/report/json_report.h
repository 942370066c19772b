#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/finding.h"
#include "report/finding_renderer.h"
#include "report/run_metadata.h"

namespace vornix {

// The findings of one run as one JSON document (its schema is doc/diagnostics.schema.json):
// program, specification, general, log, diagnostics and a summary of counts by severity;
// indented by two, with a final line end. Written as it goes: the head at the start, each
// diagnostic as it comes (only its own object is built), the summary at the end.
class JsonRenderer final : public FindingRenderer {
 public:
  explicit JsonRenderer(std::ostream& out) : out_(out) {}
  void begin(const RunMetadata& run) override;
  void add(FindingEntry& entry) override;
  void end(const RunMetadata& run) override;

 private:
  std::ostream& out_;
  std::string text_;  // what is not yet handed to out_
  SeverityCounts counts_;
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
