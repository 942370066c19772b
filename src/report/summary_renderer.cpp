#include "report/summary_renderer.h"

#include <ostream>

namespace vornix {

void SummaryRenderer::add(FindingEntry& entry) {
  counts_.add(entry.severity(), entry.afterSyntaxError(), entry.baseline());
}

void SummaryRenderer::end(const RunMetadata& run) {
  if (!run.completed) return;  // the run's stop message says why it ended
  SummaryClauses clauses;
  clauses.filteredOut = run.filteredOut;
  out_ << summaryLine(run.log.value_or(run.program), counts_, clauses) << '\n';
}

}  // namespace vornix
