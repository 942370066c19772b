#pragma once

#include <iosfwd>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/micro_element.h"
#include "analysis/report_set.h"
#include "driver/micro_element_container.h"

namespace vornix {

class DeclarationTable;

// The store of one run: everything parsed, every finding, the generalized operators.
class ReportBuilder : public IMicroElementContainer {
 public:
  // `programArgument` is the first command-line argument; see programBaseName.
  explicit ReportBuilder(const std::string& programArgument);

  void setMicroInstructions(std::vector<std::unique_ptr<MicroInstruction>>& list) override;
  // Files each operation under its name; a later one of the same name replaces the earlier.
  void setMicroOperations(std::vector<std::unique_ptr<MicroOperation>>& list) override;
  void setLogicalConditions(std::vector<std::unique_ptr<LogicalCondition>>& list) override;

  // Hooks for extended checkers; the plain store does nothing / writes nothing.
  virtual void finishChecks(DeclarationTable& declarations);
  // True when it wrote nothing that counts as a finding.
  virtual bool writeExtraReport(std::ostream& log);

  ReportSet reports;
  std::string name;
  std::vector<std::unique_ptr<MicroInstruction>> microInstructions;
  MicroOperationMap microOperations;
  std::vector<std::unique_ptr<LogicalCondition>> logicalConditions;
  std::vector<std::unique_ptr<ParserErrorReport>> failedElements;
  std::set<std::string> generalizedOperators;
  std::vector<std::unique_ptr<NameErrorReport>> unrecognizedGeneralizedOperators;
  bool syntaxErrors = false;
};

// The micro-program's base name from the first argument: the directory part is kept and the
// first dot-free run of the last component follows it ("../d/prog.txt" gives "../d/prog").
std::string programBaseName(const std::string& argument);

}  // namespace vornix
