#pragma once

#include <iosfwd>
#include <string>

#include "report/finding_renderer.h"

namespace vornix {

// The quiet run's last line (see summaryLine), counted from the findings' rules as the rule
// levels make them (countFindings): it takes no finding, and none is made for it.
class SummaryRenderer final : public FindingRenderer {
 public:
  SummaryRenderer(std::ostream& out, const FindingSource& findings, const RuleSettings& settings)
      : out_(out), findings_(findings), settings_(settings) {}
  bool takesFindings() const override { return false; }
  void begin(const RunMetadata&) override {}
  void add(FindingEntry&) override {}
  void end(const RunMetadata& run) override;

 private:
  std::ostream& out_;
  const FindingSource& findings_;
  const RuleSettings& settings_;
};

}  // namespace vornix
