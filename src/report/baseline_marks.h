#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/finding.h"
#include "report/finding_source.h"
#include "report/rule_levels.h"

namespace vornix {

class Baseline;
class SourceText;

// The fingerprint and baseline state of every finding of a run, by ordinal.
struct BaselineMarks {
  std::vector<std::string> fingerprints;
  std::vector<BaselineState> states;
};

// Marks the findings of `source` in one pass in their order: each gets its fingerprint (its
// line's text from `program`, the checked text of the file `programPath`) and, when `baseline`
// is not null, its state: unchanged when the baseline holds the fingerprint for that program (or
// for any), new otherwise.
BaselineMarks markBaseline(const FindingSource& source, const SourceText& program,
                           std::string_view programPath, const Baseline* baseline);

// The fingerprints a baseline file records: those of the findings whose rule `settings` leave on.
std::vector<std::string> recordedFingerprints(const FindingSource& source,
                                              const BaselineMarks& marks,
                                              const RuleSettings& settings);

// The findings of a source with their marks: each made with its fingerprint and state.
class MarkedFindings final : public FindingSource {
 public:
  MarkedFindings(const FindingSource& source, const BaselineMarks& marks)
      : source_(source), marks_(marks) {}
  std::size_t size() const override { return source_.size(); }
  Rule ruleAt(std::size_t ordinal) const override { return source_.ruleAt(ordinal); }
  bool afterSyntaxErrorAt(std::size_t ordinal) const override {
    return source_.afterSyntaxErrorAt(ordinal);
  }
  BaselineState baselineAt(std::size_t ordinal) const override { return marks_.states[ordinal]; }
  void make(std::size_t ordinal, Finding& into) const override;
  FindingPlace placeAt(std::size_t ordinal, Finding& scratch) const override {
    return source_.placeAt(ordinal, scratch);
  }

 private:
  const FindingSource& source_;
  const BaselineMarks& marks_;
};

// "new" or "unchanged", as JSON and SARIF name a state other than None.
std::string_view baselineStateName(BaselineState state);

}  // namespace vornix
