#include "report/finding_renderer.h"

#include <optional>

namespace vornix {

FindingCounts countFindings(const FindingSource& source, const RuleSettings& settings) {
  FindingCounts result;
  SeverityCounts& counts = result.counts;
  for (std::size_t ordinal = 0; ordinal < source.size(); ++ordinal) {
    const Rule rule = source.ruleAt(ordinal);
    const std::optional<Severity> severity = severityAtLevel(rule, settings);
    if (!severity) {
      if (turnedOff(rule, settings)) ++result.filteredOut;
      continue;
    }
    counts.add(*severity, source.afterSyntaxErrorAt(ordinal), source.baselineAt(ordinal));
  }
  return result;
}

void renderFindings(const FindingSource& source, const RuleSettings& settings,
                    std::span<FindingRenderer* const> renderers, const RunMetadata& run) {
  for (FindingRenderer* renderer : renderers) renderer->begin(run);
  addFindings(source, settings, renderers);
  for (FindingRenderer* renderer : renderers) renderer->end(run);
}

void addFindings(const FindingSource& source, const RuleSettings& settings,
                 std::span<FindingRenderer* const> renderers) {
  Finding scratch;
  for (std::size_t ordinal = 0; ordinal < source.size(); ++ordinal) {
    const Rule rule = source.ruleAt(ordinal);
    const std::optional<Severity> severity = severityAtLevel(rule, settings);
    if (!severity) continue;
    FindingEntry entry(source, ordinal, rule, *severity, scratch);
    for (FindingRenderer* renderer : renderers) renderer->add(entry);
  }
}

void renderListedFindings(const std::vector<Finding>& findings,
                          std::span<FindingRenderer* const> renderers, const RunMetadata& run) {
  const FindingList list(findings);
  for (FindingRenderer* renderer : renderers) renderer->begin(run);
  Finding scratch;
  for (std::size_t ordinal = 0; ordinal < findings.size(); ++ordinal) {
    FindingEntry entry(list, ordinal, findings[ordinal].rule, findings[ordinal].severity, scratch);
    for (FindingRenderer* renderer : renderers) renderer->add(entry);
  }
  for (FindingRenderer* renderer : renderers) renderer->end(run);
}

}  // namespace vornix
