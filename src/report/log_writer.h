#pragma once

// The report layer: the report records with their texts and the writers over the store (the
// log). It reads analysis's store beside it, and uses specification and common.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "report/report.h"

namespace vornix {

class ReportBuilder;

// The syntax-error header; nothing when the store has no syntax errors.
void writeLogHeader(const ReportBuilder& store, std::ostream& log);
// The five sections and, when nothing was found, the closing line.
void writeReport(ReportBuilder& store, std::ostream& log);

// True when the list was empty and nothing was written.
bool writePlainSection(std::ostream& log, const std::string& title,
                       const std::vector<const IErrorReport*>& reports);
bool writeGroupedSection(std::ostream& log, const std::string& title,
                         const std::vector<const NameErrorReport*>& reports);

}  // namespace vornix
