#pragma once

#include <vector>

#include "report/finding.h"
#include "report/run_metadata.h"

namespace vornix {

class SourceText;
struct Options;
struct Streams;

// True when the options ask for any output made from the findings (or for their count).
bool wantsFindings(const Options& options);

// True when those outputs show the program's lines or count its columns in code points, so
// that the check must keep the program's bytes.
bool wantsProgramBytes(const Options& options, const Streams& streams);

// Writes what the options ask for: compiler-style text on standard error, the JSON and SARIF
// documents to their files or to standard output, with source lines and code-point columns
// from `program`, the checked text of run.program. Throws Error when a file cannot be written.
void writeFindingOutputs(const Options& options, const std::vector<Finding>& findings,
                         const RunMetadata& run, const SourceText& program, const Streams& streams);

}  // namespace vornix
