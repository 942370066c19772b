#include "report/summary_renderer.h"

#include <ostream>

namespace vornix {

void SummaryRenderer::end(const RunMetadata& run) {
  if (!run.completed) return;  // the run's stop message says why it ended
  SummaryClauses clauses;
  clauses.filteredOut = run.filteredOut;
  out_ << summaryLine(run.log.value_or(run.program), countFindings(findings_, settings_).counts,
                      clauses)
       << '\n';
}

}  // namespace vornix
