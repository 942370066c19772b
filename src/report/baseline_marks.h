#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

class Baseline;
class SourceText;

// Gives every finding of a run, in the run's order, its fingerprint (the line text from
// `program`, the checked text of the file `programPath`) and, when `baseline` is not null, its
// state: unchanged when the baseline holds its fingerprint, new otherwise. Returns how many are
// unchanged.
std::size_t markBaseline(std::vector<Finding>& findings, const SourceText& program,
                         std::string_view programPath, const Baseline* baseline);

// The findings no baseline holds, in their order.
std::vector<Finding> newFindings(const std::vector<Finding>& findings);

// The fingerprints of the findings, as a baseline file records them.
std::vector<std::string> fingerprintsOf(const std::vector<Finding>& findings);

// "new" or "unchanged", as JSON and SARIF name a state other than None.
std::string_view baselineStateName(BaselineState state);

}  // namespace vornix
