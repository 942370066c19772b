#include "report/summary_renderer.h"

#include <ostream>

namespace vornix {

void SummaryRenderer::add(FindingEntry& entry) {
  ++(entry.severity() == Severity::Warning ? counts_.warnings : counts_.errors);
  if (entry.afterSyntaxError()) ++counts_.afterSyntaxError;
}

void SummaryRenderer::end(const RunMetadata& run) {
  out_ << summaryLine(run.log, counts_) << '\n';
}

}  // namespace vornix
