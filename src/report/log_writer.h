#pragma once

// The report layer: the report records with their texts and the writers over the store (the
// log, the findings, the program index). It reads analysis's store beside it, and uses
// specification and common.

#include <cstddef>
#include <iosfwd>

namespace vornix {

class ReportBuilder;
class WorkerThreads;

// The syntax-error header; nothing when the store has no syntax errors.
void writeLogHeader(const ReportBuilder& store, std::ostream& log);
// How the log's lines are composed: with one thread in order on the calling one; with more, the
// sections in pieces of about `linesPerPiece` lines (a race that lists many operations counts
// as many lines; a section grouped by name is one piece), each composed into a text of its own
// on the threads and written in order, so that every count gives the same bytes. The helper
// threads come from `workers` when given.
struct LogThreads {
  unsigned threads = 1;
  std::size_t linesPerPiece = 256;
  WorkerThreads* workers = nullptr;
};

// The five sections and, when nothing was found, the closing line.
void writeReport(const ReportBuilder& store, std::ostream& log, const LogThreads& threads = {});

}  // namespace vornix
