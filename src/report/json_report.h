#pragma once

#include <iosfwd>
#include <vector>

#include <nlohmann/json.hpp>

#include "report/finding.h"
#include "report/run_metadata.h"

namespace vornix {

// The findings of one run as one JSON document (its schema is doc/diagnostics.schema.json):
// program, specification, general, log, diagnostics and a summary of counts by severity.
nlohmann::ordered_json jsonReport(const std::vector<Finding>& findings, const RunMetadata& run);

// The document, indented, with a final line end.
void writeJsonReport(std::ostream& out, const std::vector<Finding>& findings,
                     const RunMetadata& run);

}  // namespace vornix
