#include "report/summary_renderer.h"

#include <ostream>

namespace vornix {

void SummaryRenderer::add(FindingEntry& entry) {
  ++(entry.severity() == Severity::Warning ? counts_.warnings : counts_.errors);
  if (entry.afterSyntaxError()) ++counts_.afterSyntaxError;
}

void SummaryRenderer::end(const RunMetadata& run) {
  SummaryClauses clauses;
  clauses.filteredOut = run.filteredOut;
  out_ << summaryLine(run.log.value_or(run.program), counts_, clauses) << '\n';
}

}  // namespace vornix
