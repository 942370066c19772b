#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "report/finding.h"
#include "report/finding_source.h"
#include "report/finding_summary.h"
#include "report/rule_levels.h"
#include "report/run_metadata.h"

namespace vornix {

class SourceText;

// One finding as a renderer is handed it: its place, rule and severity (as the rule levels make
// it) at once, the whole finding only when asked for (made then, once for every renderer).
class FindingEntry {
 public:
  FindingEntry(const FindingSource& source, std::size_t ordinal, Rule rule, Severity severity,
               Finding& scratch)
      : source_(source), ordinal_(ordinal), rule_(rule), severity_(severity), scratch_(scratch) {}

  const FindingSource& source() const { return source_; }
  std::size_t ordinal() const { return ordinal_; }
  Rule rule() const { return rule_; }
  Severity severity() const { return severity_; }
  bool afterSyntaxError() const { return source_.afterSyntaxErrorAt(ordinal_); }
  BaselineState baseline() const { return source_.baselineAt(ordinal_); }
  const Finding& finding() {
    if (made_) return scratch_;
    source_.make(ordinal_, scratch_);
    scratch_.severity = severity_;
    made_ = true;
    return scratch_;
  }

 private:
  const FindingSource& source_;
  std::size_t ordinal_;
  Rule rule_;
  Severity severity_;
  Finding& scratch_;
  bool made_ = false;
};

// An output made from the findings of one run: told of the run first, then given every finding
// in the collector's order, then told the run's end (with its exit status). A renderer keeps no
// finding: what it must sort it sorts by key and makes again from the source.
//
// A run of several programs (run.manyPrograms) is told of each program in the order of the
// command line: beginProgram, the program's findings, endProgram (with the program's status);
// the findings of no program (the specification file's) come before the first program. Only the
// renderers that hold a whole run (the documents) are told so; the others are made for each
// program and see it as a run of its own.
class FindingRenderer {
 public:
  virtual ~FindingRenderer() = default;
  // False for a renderer that only needs the run's begin and end: add is then never called, and
  // a run whose renderers take no finding passes over none.
  virtual bool takesFindings() const { return true; }
  virtual void begin(const RunMetadata& run) = 0;
  // `text` is the program's checked text, null when it could not be read.
  virtual void beginProgram(const RunMetadata& /*program*/, const SourceText* /*text*/) {}
  virtual void add(FindingEntry& entry) = 0;
  // Told, on the thread that gave it the findings, once it has had every one of them and before
  // any renderer's end: an output that need not wait for the others may be written from here,
  // beside the outputs still taking theirs.
  virtual void findingsTaken() {}
  virtual void endProgram(const RunMetadata& /*program*/) {}
  virtual void end(const RunMetadata& run) = 0;
};

// The findings of `source` as `settings` make them, counted by severity, and how many the rules
// turned off left out.
struct FindingCounts {
  SeverityCounts counts;
  std::size_t filteredOut = 0;
};
FindingCounts countFindings(const FindingSource& source, const RuleSettings& settings);

// Gives every renderer the findings of `source` as `settings` make them: those of a rule that is
// off left out, the others at the severity their level gives.
void addFindings(const FindingSource& source, const RuleSettings& settings,
                 std::span<FindingRenderer* const> renderers);

// The same between the renderers' begin and end, begun and ended in the order given, each told
// findingsTaken once it has its findings. With more than one thread, the renderers take the
// findings at once, each on one of up to `threads` threads (the calling one among them) that
// makes every finding for its own renderers and tells them findingsTaken; the ends still come
// one after the other on the calling thread, once every thread has stopped. The renderers must then
// share no state that taking findings changes, and `source` must make findings on several threads
// at once. The first exception a renderer throws is thrown again once every thread has stopped.
void renderFindings(const FindingSource& source, const RuleSettings& settings,
                    std::span<FindingRenderer* const> renderers, const RunMetadata& run,
                    unsigned threads = 1);

// Runs every renderer over the findings of a list as they are: each at its own severity, none
// left out, findingsTaken told after the last.
void renderListedFindings(const std::vector<Finding>& findings,
                          std::span<FindingRenderer* const> renderers, const RunMetadata& run);

}  // namespace vornix
