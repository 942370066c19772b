#pragma once

#include <string>
#include <vector>

#include "report/finding.h"
#include "specification/spec_lint.h"

namespace vornix {

// The specification lint's findings as findings of `file`, the specification file: each on the
// first character of its element or attribute, the nearest known name in its message.
std::vector<Finding> specificationFindings(const std::vector<SpecFinding>& lint,
                                           const std::string& file);

}  // namespace vornix
