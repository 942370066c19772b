#pragma once

// The analysis layer: the store of one check, the micro-elements and their expression trees,
// the element checks, the generalized-call and port walk and the race analysis. It uses
// report (its records), specification and common.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "analysis/micro_element.h"
#include "analysis/micro_element_container.h"
#include "analysis/report_set.h"
#include "analysis/source_records.h"
#include "common/symbol_table.h"
#include "specification/constant_table.h"

namespace vornix {

class DeclarationTable;

// The store of one check: everything parsed, the program's constants and every finding.
class ReportBuilder : public IMicroElementContainer {
 public:
  void setMicroInstructions(std::vector<std::unique_ptr<MicroInstruction>>& list) override;
  // Files each operation under its name; a later one of the same name replaces the earlier.
  void setMicroOperations(std::vector<std::unique_ptr<MicroOperation>>& list) override;
  void setLogicalConditions(std::vector<std::unique_ptr<LogicalCondition>>& list) override;

  // Hooks for extended checkers; the plain store does nothing / writes nothing.
  virtual void finishChecks(const DeclarationTable& declarations);
  // True when it wrote nothing that counts as a finding.
  virtual bool writeExtraReport(std::ostream& log);

  // Declared before the elements whose accesses point at its records.
  SymbolTable symbols;
  ConstantTable constants;
  ReportSet reports;
  std::vector<std::unique_ptr<MicroInstruction>> microInstructions;
  MicroOperationMap microOperations;
  std::vector<std::unique_ptr<LogicalCondition>> logicalConditions;
  std::vector<std::unique_ptr<ParserErrorReport>> failedElements;
  std::vector<std::unique_ptr<NameErrorReport>> unrecognizedGeneralizedOperators;
  bool syntaxErrors = false;
  SourceRecords source;
};

}  // namespace vornix
