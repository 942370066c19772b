#pragma once

#include <vector>

#include "report/compiler_style.h"
#include "report/finding.h"
#include "report/run_metadata.h"

namespace vornix {

struct Options;
struct Streams;

// True when the options ask for any output made from the findings (or for their count).
bool wantsFindings(const Options& options);

// True when the check must keep the program's bytes: for those outputs, which may show its
// lines or count its columns in code points, and for the recovering parse, which reads them
// again after a syntax error.
bool wantsProgramBytes(const Options& options);

// Writes what the options ask for: compiler-style text on standard error, the JSON and SARIF
// documents to their files or to standard output, with source lines and code-point columns
// from `sources`, the texts of the files the findings stand in. Throws Error when a file cannot
// be written.
void writeFindingOutputs(const Options& options, const std::vector<Finding>& findings,
                         const RunMetadata& run, const SourceTexts& sources,
                         const Streams& streams);

}  // namespace vornix
