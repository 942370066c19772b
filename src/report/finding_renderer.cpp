#include "report/finding_renderer.h"

namespace vornix {

SeverityCounts countFindings(const FindingSource& source, const std::set<Rule>& disabled) {
  SeverityCounts counts;
  for (std::size_t ordinal = 0; ordinal < source.size(); ++ordinal) {
    const Rule rule = source.ruleAt(ordinal);
    if (disabled.count(rule)) continue;
    ++(defaultSeverity(rule) == Severity::Warning ? counts.warnings : counts.errors);
    if (source.afterSyntaxErrorAt(ordinal)) ++counts.afterSyntaxError;
  }
  return counts;
}

void renderFindings(const FindingSource& source, const std::set<Rule>& disabled,
                    std::span<FindingRenderer* const> renderers, const RunMetadata& run) {
  for (FindingRenderer* renderer : renderers) renderer->begin(run);
  Finding scratch;
  for (std::size_t ordinal = 0; ordinal < source.size(); ++ordinal) {
    FindingEntry entry(source, ordinal, scratch);
    if (disabled.count(entry.rule())) continue;
    for (FindingRenderer* renderer : renderers) renderer->add(entry);
  }
  for (FindingRenderer* renderer : renderers) renderer->end(run);
}

}  // namespace vornix
