#pragma once

// The report layer: the report records with their texts and the writers over the store (the
// log, the findings, the program index). It reads analysis's store beside it, and uses
// specification and common.

#include <iosfwd>

namespace vornix {

class ReportBuilder;

// The syntax-error header; nothing when the store has no syntax errors.
void writeLogHeader(const ReportBuilder& store, std::ostream& log);
// The five sections and, when nothing was found, the closing line.
void writeReport(const ReportBuilder& store, std::ostream& log);

}  // namespace vornix
