#pragma once

// The front end: the flex scanner and the bison parser build one micro-program's elements into
// a store, and checkProgram runs the whole check of a program held in memory or in a file.
// It may use analysis, report, specification and common; nothing here knows files by name,
// options or exit statuses.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>

#include "analysis/report_builder.h"
#include "frontend/line_repair.h"
#include "frontend/parser_stack.h"
#include "frontend/program_source.h"

namespace vornix {

class DeclarationTable;
struct GeneralLibrary;
class WorkerThreads;

struct CheckOptions {
  // Runs between the parse and the check stages (the command line opens its log there); an
  // exception it throws ends the check.
  std::function<void(const ReportBuilder&)> afterParse;
  ParserStackLimits stackLimits;
  // Recovery (findings outputs and the editor only): a parse abandoned on a syntax error is
  // done again, skipping the broken line or standing in for a broken header, until every later
  // element is read (see parseRecovering). Needs a source held in memory. The console then
  // receives nothing from the parse; the trace and the log's lines of the exact parse are what
  // a plain check writes.
  bool recover = false;
  // The threads this check may use, the calling one among them; 1 is the serial path, and
  // every count gives the same bytes. From 2 on, a program that can be read ahead (text in
  // memory, a regular file) is scanned on a thread of its own, ahead of the parse, which takes
  // the tokens in blocks of scanBlockTokens.
  unsigned threads = 1;
  std::size_t scanBlockTokens = 4096;
  // The helper threads of the stages after the parse, when the caller keeps them for the run.
  WorkerThreads* workers = nullptr;
};

// The outcome of one check: the store with every element and report list, and how the parse
// ended (0 accepted, 1 abandoned on a syntax error, 2 parser stack exhausted).
struct CheckResult {
  std::unique_ptr<ReportBuilder> store;
  int parseStatus = 0;
};

// Parses the program into `store` (which notes whether there were syntax errors) and returns
// the parse status. The token trace and the syntax error lines go to `console`. A syntax error
// at the end of the text after a "Logical Conditions:" that lacks "File Draw" is placed on that
// header. Throws ScannerFailure on a fatal scanner error.
int parseProgram(ReportBuilder& store, const ProgramSource& source,
                 const DeclarationTable& declarations, std::ostream& console,
                 const ParserStackLimits& stackLimits = {}, const ParseMode& mode = {});

// True when the parse stopped before the end of the text: abandoned on a syntax error, or
// ended at a character that cannot start a token.
bool parseStoppedEarly(const ReportBuilder& store, int parseStatus);

// Parses and checks one program in `store`: the parse, options.afterParse, then every check
// stage. The declarations and the library are only read, so they serve any number of checks,
// also from several threads at once. Throws ScannerFailure on a fatal scanner error.
int checkProgram(ReportBuilder& store, const ProgramSource& source,
                 const DeclarationTable& declarations, const GeneralLibrary& library,
                 std::ostream& console, const CheckOptions& options = {});

// The same with a plain store of its own.
CheckResult checkProgram(const ProgramSource& source, const DeclarationTable& declarations,
                         const GeneralLibrary& library, std::ostream& console,
                         const CheckOptions& options = {});

}  // namespace vornix
