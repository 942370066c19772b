#pragma once

#include <vector>

#include "report/finding.h"
#include "report/run_metadata.h"

namespace vornix {

struct Options;
struct Streams;

// True when the options ask for any output made from the findings (or for their count).
bool wantsFindings(const Options& options);

// Writes what the options ask for: compiler-style text on standard error, the JSON and SARIF
// documents to their files or to standard output. Throws Error when a file cannot be written.
void writeFindingOutputs(const Options& options, const std::vector<Finding>& findings,
                         const RunMetadata& run, const Streams& streams);

}  // namespace vornix
