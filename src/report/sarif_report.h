#pragma once

#include <iosfwd>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/finding.h"
#include "report/run_metadata.h"

namespace vornix {

// The findings of one run as a SARIF 2.1.0 log with one run: the tool with every rule, the
// results, the files they point into, and the invocation with its exit status. Paths that are
// relative are given against the base "%SRCROOT%", the run's working directory.
nlohmann::ordered_json sarifReport(const std::vector<Finding>& findings, const RunMetadata& run);

// The document, indented, with a final line end.
void writeSarifReport(std::ostream& out, const std::vector<Finding>& findings,
                      const RunMetadata& run);

}  // namespace vornix
