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
// lines of a long section in pieces of about `linesPerPiece` lines on the threads (a race that
// lists many operations counts as many lines), each piece into a text of its own, written in
// order, so that every count gives the same bytes. The helper threads come from `workers` when
// given.
struct LogThreads {
  unsigned threads = 1;
  std::size_t linesPerPiece = 256;
  WorkerThreads* workers = nullptr;
};

// The five sections and, when nothing was found, the closing line.
void writeReport(const ReportBuilder& store, std::ostream& log, const LogThreads& threads = {});

}  // namespace vornix
