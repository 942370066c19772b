#pragma once

// The analysis layer: the store of one check with its record tables, the operation slots, the
// element checks, the generalized-call and port walk and the race analysis. It uses
// specification and common.

#include <vector>

#include "analysis/operation_slots.h"
#include "analysis/program_declarations.h"
#include "analysis/program_records.h"
#include "analysis/report_records.h"
#include "analysis/source_records.h"
#include "common/symbol_table.h"

namespace vornix {

// The store of one check: the program's texts and declarations, every record the parse built,
// the operation slots and every report, each family in tables of its own. Everything is
// released with the store.
class ReportBuilder {
 public:
  ReportBuilder() = default;
  ReportBuilder(const ReportBuilder&) = delete;
  ReportBuilder& operator=(const ReportBuilder&) = delete;

  // Gives the memory of every record back before the store goes; it is as a new store after.
  void release() { *this = ReportBuilder(); }

  SymbolTable symbols;
  ProgramDeclarations declarations;
  ProgramRecords program;
  OperationSlots slots;  // filled by the link stage
  ReportRecords reports;
  std::vector<FailedElementRecord> failedElements;
  // The micro-operations written without a body ("y3:"), which no record holds: for the
  // findings outputs, which count them as defined.
  std::vector<FailedElementRecord> emptyOperations;
  bool syntaxErrors = false;
  SourceRecords source;

 private:
  ReportBuilder& operator=(ReportBuilder&&) = default;
};

}  // namespace vornix
