#pragma once

#include <iosfwd>
#include <string>

#include "report/finding_renderer.h"

namespace vornix {

// The quiet run's last line (see summaryLine), counted from the findings' rules alone: no
// finding is made for it.
class SummaryRenderer final : public FindingRenderer {
 public:
  explicit SummaryRenderer(std::ostream& out) : out_(out) {}
  void begin(const RunMetadata&) override {}
  void add(FindingEntry& entry) override;
  void end(const RunMetadata& run) override;

 private:
  std::ostream& out_;
  SeverityCounts counts_;
};

}  // namespace vornix
