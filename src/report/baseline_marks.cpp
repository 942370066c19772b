#include "report/baseline_marks.h"

#include "common/source_text.h"
#include "report/baseline.h"

namespace vornix {

std::size_t markBaseline(std::vector<Finding>& findings, const SourceText& program,
                         std::string_view programPath, const Baseline* baseline) {
  FingerprintCounter counter;
  std::size_t unchanged = 0;
  for (Finding& finding : findings) {
    std::string_view lineText;
    if (finding.file == programPath) lineText = program.line(finding.range.line).value_or("");
    finding.fingerprint = counter.next(finding, lineText);
    if (baseline == nullptr) continue;
    const bool known = baseline->contains(finding.fingerprint);
    finding.baseline = known ? BaselineState::Unchanged : BaselineState::New;
    if (known) ++unchanged;
  }
  return unchanged;
}

std::vector<Finding> newFindings(const std::vector<Finding>& findings) {
  std::vector<Finding> fresh;
  for (const Finding& finding : findings) {
    if (finding.baseline != BaselineState::Unchanged) fresh.push_back(finding);
  }
  return fresh;
}

std::vector<std::string> fingerprintsOf(const std::vector<Finding>& findings) {
  std::vector<std::string> fingerprints;
  fingerprints.reserve(findings.size());
  for (const Finding& finding : findings) fingerprints.push_back(finding.fingerprint);
  return fingerprints;
}

std::string_view baselineStateName(BaselineState state) {
  return state == BaselineState::Unchanged ? "unchanged" : "new";
}

}  // namespace vornix
