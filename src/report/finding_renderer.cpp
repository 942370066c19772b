#include "report/finding_renderer.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace vornix {

FindingCounts countFindings(const FindingSource& source, const RuleSettings& settings) {
  RuleTally tally;
  source.tally(tally);
  FindingCounts result;
  constexpr BaselineState kStates[] = {BaselineState::None, BaselineState::New,
                                       BaselineState::Unchanged};
  for (std::size_t index = 0; index < kRuleCount; ++index) {
    const auto rule = static_cast<Rule>(index);
    const std::optional<Severity> severity = severityAtLevel(rule, settings);
    for (const bool afterSyntaxError : {false, true}) {
      for (const BaselineState baseline : kStates) {
        const std::size_t count = tally.count(rule, afterSyntaxError, baseline);
        if (!severity) {
          if (turnedOff(rule, settings)) result.filteredOut += count;
          continue;
        }
        result.counts.add(*severity, afterSyntaxError, baseline, count);
      }
    }
  }
  return result;
}

namespace {

// Gives the renderers the findings, then tells them they have all of them.
void takeFindings(const FindingSource& source, const RuleSettings& settings,
                  std::span<FindingRenderer* const> renderers) {
  addFindings(source, settings, renderers);
  for (FindingRenderer* renderer : renderers) renderer->findingsTaken();
}

// The renderers dealt out to `groups` groups in turn, each group taking the findings on a thread
// of its own (the first on the calling one).
void addFindingsInGroups(const FindingSource& source, const RuleSettings& settings,
                         std::span<FindingRenderer* const> renderers, std::size_t groups) {
  std::vector<std::vector<FindingRenderer*>> dealt(groups);
  for (std::size_t index = 0; index < renderers.size(); ++index) {
    dealt[index % groups].push_back(renderers[index]);
  }
  std::vector<std::exception_ptr> failures(groups);
  auto take = [&](std::size_t group) {
    try {
      takeFindings(source, settings, dealt[group]);
    } catch (...) {
      failures[group] = std::current_exception();
    }
  };
  {
    // A group whose thread cannot be started takes the findings on the calling thread.
    std::vector<std::jthread> helpers;
    std::size_t started = 1;
    for (; started < groups; ++started) {
      try {
        helpers.emplace_back(take, started);
      } catch (const std::system_error&) {
        break;
      }
    }
    take(0);
    for (std::size_t group = started; group < groups; ++group) take(group);
  }
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace

void renderFindings(const FindingSource& source, const RuleSettings& settings,
                    std::span<FindingRenderer* const> renderers, const RunMetadata& run,
                    unsigned threads) {
  for (FindingRenderer* renderer : renderers) renderer->begin(run);
  std::vector<FindingRenderer*> takers;
  for (FindingRenderer* renderer : renderers) {
    if (renderer->takesFindings()) takers.push_back(renderer);
  }
  const std::size_t groups = std::min<std::size_t>(std::max(threads, 1u), takers.size());
  if (groups == 1) {
    takeFindings(source, settings, takers);
  } else if (groups > 1) {
    addFindingsInGroups(source, settings, takers, groups);
  }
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
  for (FindingRenderer* renderer : renderers) renderer->findingsTaken();
  for (FindingRenderer* renderer : renderers) renderer->end(run);
}

}  // namespace vornix
