#pragma once

#include <memory>
#include <vector>

#include "report/finding_renderer.h"
#include "report/finding_source.h"
#include "report/run_metadata.h"

namespace vornix {

class SourceText;
struct Options;
struct Streams;

// True when the options ask for any output made from the findings (or for their count).
bool wantsFindings(const Options& options);

// True when the check must keep the program's bytes: for those outputs, which may show its
// lines or count its columns in code points, and for the recovering parse, which reads them
// again after a syntax error.
bool wantsProgramBytes(const Options& options);

// The outputs the options ask for, from the registry of outputs: compiler-style text on standard
// error, the JSON and SARIF documents in their files or on standard output, the quiet summary.
// A new format is one renderer and one row of the registry. Opening a file throws Error when it
// cannot be opened, and so does an output's end when its file cannot be written.
// `program` is the checked text of run.program and `specification` that of run.specification,
// for source lines and code-point columns.
std::vector<std::unique_ptr<FindingRenderer>> findingOutputs(
    const Options& options, const Streams& streams, const FindingSource& findings,
    const RunMetadata& run, const SourceText& program, const SourceText& specification);

}  // namespace vornix
