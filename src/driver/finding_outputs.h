#pragma once

#include <memory>
#include <string>
#include <vector>

#include "driver/document_target.h"
#include "report/finding_renderer.h"
#include "report/finding_source.h"
#include "report/run_metadata.h"

namespace vornix {

class SourceText;
struct Options;
struct Streams;

// True when the options ask for any output made from the findings (or for their count, or for
// a baseline).
bool wantsFindings(const Options& options);

// True when the check must keep the program's bytes: for those outputs, which may show its
// lines or count its columns in code points, for a baseline, which fingerprints the findings'
// lines, and for the recovering parse, which reads them again after a syntax error.
bool wantsProgramBytes(const Options& options);

// True when the findings get fingerprints: a baseline is read or written.
bool wantsBaseline(const Options& options);

// A file of the run already complete on disk (LogFile::prepare), to be put in place with the
// documents.
struct PreparedFile {
  LogFile* file;
  std::string path;
};

// The outputs of one run, in the order they are to be ended, and the targets of its documents.
struct FindingOutputs {
  std::vector<std::unique_ptr<DocumentTarget>> documents;  // outlive the renderers
  std::vector<std::unique_ptr<FindingRenderer>> renderers;
  std::vector<FindingRenderer*> inOrder() const;
};

// The outputs the options ask for, from the registry of outputs: compiler-style text on standard
// error (without the findings a baseline holds, unless --show-baselined), the JSON and SARIF
// documents in their files or on standard output, the quiet summary.
// A new format is one renderer and one row of the registry. `program` is the checked text of
// run.program and `specification` that of run.specification, for source lines and code-point
// columns.
//
// The run's files go into place together: each document file, and the `prepared` files (a
// written baseline, then the log), are written beside their places, and once the documents in
// files have ended, all are put in place, the documents first, then the prepared files in order;
// the outputs on standard output and standard error end after that. Opening a file throws Error
// when it cannot be opened, and so does an output's end when its file cannot be written; files not
// yet in place then take their new bytes with them.
FindingOutputs findingOutputs(const Options& options, const Streams& streams,
                              const FindingSource& findings, const RunMetadata& run,
                              const SourceText& program, const SourceText& specification,
                              std::vector<PreparedFile> prepared);

}  // namespace vornix
