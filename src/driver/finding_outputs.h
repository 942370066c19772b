#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/source_text.h"
#include "driver/document_target.h"
#include "driver/earlier_files.h"
#include "report/finding_renderer.h"
#include "report/finding_source.h"
#include "report/run_metadata.h"

namespace vornix {

struct Options;
struct Streams;

// True when the options ask for any output made from the findings (or for their count, or for
// a baseline).
bool wantsFindings(const Options& options);

// What the check keeps of the program's bytes. With findings outputs, the recovering parse
// reads them all again after a syntax error and SARIF counts columns in code points: they are
// set aside. Source lines under compiler-style findings and a baseline, which fingerprints the
// findings' lines, read lines at random: for them the bytes are kept in memory. A run that only
// counts its findings (the quiet summary, --fail-on) places none unless the recovering parse
// runs: it sets every byte aside, and the line index is made only then. Without findings
// outputs nothing asks for a position, and not even the line index is kept.
SourceBytes programBytes(const Options& options, const Streams& streams);

// True when the findings themselves are made, not only counted: an output places them, or a
// baseline fingerprints them.
bool makesFindings(const Options& options);

// The threads the outputs of one program's findings may take at once: those of the run, or only
// the calling one under a limit of address space.
unsigned outputThreads(const Options& options);

// True when the findings get fingerprints: a baseline is read or written.
bool wantsBaseline(const Options& options);

// A file of the run already complete on disk (LogFile::prepare), to be put in place with the
// documents.
struct PreparedFile {
  LogFile* file;
  std::string path;
  std::function<void()> committed = {};  // called once the file is in place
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

// The outputs of the turn of one program of several that are made for each program: the
// compiler-style text and the quiet summary the options ask for, in their order, each seeing the
// program as a run of its own.
FindingOutputs programOutputs(const Options& options, const Streams& streams,
                              const FindingSource& findings, const RunMetadata& run,
                              const SourceText& program, const SourceText& specification);

// The documents of a run of several programs (JSON, SARIF), made once for the run and told of
// each program in its turn, and the files of the run put in place together at its end: the
// documents first, then the baseline written, then every program's log, all synced before the
// first rename. What a run holds does not grow with the programs' findings: each program's part
// of a document is written out in its turn.
class RunDocuments {
 public:
  // Opens the documents the options ask for; throws Error when a file cannot be opened.
  RunDocuments(const Options& options, const Streams& streams, const SourceText& specification);
  ~RunDocuments();
  RunDocuments(const RunDocuments&) = delete;
  RunDocuments& operator=(const RunDocuments&) = delete;

  // Begins every document with the run and the findings of no program (the specification's).
  void begin(const RunMetadata& run, const FindingSource& runFindings,
             const RuleSettings& settings);
  // Every document's part in the turn of one program, for that turn's renderFindings, whose
  // first `skipped` findings (the specification's again) the documents leave out. `text` is the
  // program's checked text, null when it was not read.
  std::vector<std::unique_ptr<FindingRenderer>> programParts(const SourceText* text,
                                                             std::size_t skipped);
  // A program that was not checked (program.error says why): in every document, without findings.
  void addUnchecked(const RunMetadata& program);
  // Keeps a program's log, complete beside its place, for the end.
  void hold(std::unique_ptr<LogFile> log, const std::string& path);
  // Ends the documents (in files first, on standard output last) and puts the run's files in
  // place between: the documents, then `baseline` (null when none is written), then the logs
  // held, after one sync of their file systems. Throws Error when a file cannot be written; the
  // files not yet in place then take their new bytes with them.
  void end(const RunMetadata& run, std::unique_ptr<LogFile> baseline,
           const std::string& baselinePath);

 private:
  struct HeldFile {
    std::unique_ptr<LogFile> file;
    std::string path;
  };

  std::vector<std::unique_ptr<DocumentTarget>> targets_;     // outlive the documents
  std::vector<std::unique_ptr<FindingRenderer>> documents_;  // by target
  std::vector<HeldFile> held_;
  SourceText noProgram_;
  EarlierFiles earlier_;  // the documents replaced, let go while the rest of the run ends
};

}  // namespace vornix
