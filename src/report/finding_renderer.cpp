#include "report/finding_renderer.h"

#include <optional>

namespace vornix {

FindingCounts countFindings(const FindingSource& source, const RuleLevels& levels) {
  FindingCounts result;
  SeverityCounts& counts = result.counts;
  for (std::size_t ordinal = 0; ordinal < source.size(); ++ordinal) {
    const std::optional<Severity> severity = severityAtLevel(source.ruleAt(ordinal), levels);
    if (!severity) {
      ++result.filteredOut;
      continue;
    }
    counts.add(*severity, source.afterSyntaxErrorAt(ordinal), source.baselineAt(ordinal));
  }
  return result;
}

void renderFindings(const FindingSource& source, const RuleLevels& levels,
                    std::span<FindingRenderer* const> renderers, const RunMetadata& run) {
  for (FindingRenderer* renderer : renderers) renderer->begin(run);
  Finding scratch;
  for (std::size_t ordinal = 0; ordinal < source.size(); ++ordinal) {
    const Rule rule = source.ruleAt(ordinal);
    const std::optional<Severity> severity = severityAtLevel(rule, levels);
    if (!severity) continue;
    FindingEntry entry(source, ordinal, rule, *severity, scratch);
    for (FindingRenderer* renderer : renderers) renderer->add(entry);
  }
  for (FindingRenderer* renderer : renderers) renderer->end(run);
}

}  // namespace vornix
