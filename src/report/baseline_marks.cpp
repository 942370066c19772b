#include "report/baseline_marks.h"

#include "common/source_text.h"
#include "report/baseline.h"

namespace vornix {

BaselineMarks markBaseline(const FindingSource& source, const SourceText& program,
                           std::string_view programPath, const Baseline* baseline) {
  BaselineMarks marks;
  marks.fingerprints.reserve(source.size());
  marks.states.reserve(source.size());
  FingerprintCounter counter;
  Finding finding;
  for (std::size_t ordinal = 0; ordinal < source.size(); ++ordinal) {
    source.make(ordinal, finding);
    std::string_view lineText;
    if (finding.file == programPath) lineText = program.line(finding.range.line).value_or("");
    marks.fingerprints.push_back(counter.next(finding, lineText));
    BaselineState state = BaselineState::None;
    if (baseline != nullptr) {
      state = baseline->contains(programPath, marks.fingerprints.back()) ? BaselineState::Unchanged
                                                                         : BaselineState::New;
    }
    marks.states.push_back(state);
  }
  return marks;
}

std::vector<std::string> recordedFingerprints(const FindingSource& source,
                                              const BaselineMarks& marks,
                                              const RuleSettings& settings) {
  std::vector<std::string> recorded;
  for (std::size_t ordinal = 0; ordinal < source.size(); ++ordinal) {
    if (severityAtLevel(source.ruleAt(ordinal), settings)) {
      recorded.push_back(marks.fingerprints[ordinal]);
    }
  }
  return recorded;
}

void MarkedFindings::make(std::size_t ordinal, Finding& into) const {
  source_.make(ordinal, into);
  into.fingerprint = marks_.fingerprints[ordinal];
  into.baseline = marks_.states[ordinal];
}

std::string_view baselineStateName(BaselineState state) {
  return state == BaselineState::Unchanged ? "unchanged" : "new";
}

}  // namespace vornix
