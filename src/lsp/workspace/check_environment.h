#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lsp/workspace/operator_folder.h"
#include "report/finding.h"
#include "report/rule_levels.h"
#include "specification/declaration_sites.h"
#include "specification/declaration_table.h"

namespace vornix {

class FileSystem;

// Everything a document is checked against: its specification and its generalized operators,
// read from disk once and shared by the documents of one folder.
struct CheckEnvironment {
  std::string specificationPath;     // empty when none was chosen
  std::string specificationProblem;  // why the specification cannot be used; empty when it can
  std::string loaderReport;          // what the loader said of declarations it passed over
  DeclarationTable declarations;     // empty unless the specification was loaded
  std::string specificationText;
  std::map<std::string, DeclarationSite> declarationSites;
  OperatorFolder operators;
  // The project file that governs the document's folder (empty for none) and what it says of
  // the rules; `project` sums up everything of it the environment was made from.
  std::string projectFile;
  RuleLevels ruleLevels;
  std::string project;

  bool usable() const { return specificationProblem.empty(); }
};

// The findings of a check as the environment reports them: at the levels its project sets, and
// only the syntax errors when its specification cannot be used (without declarations every name
// would be reported).
std::vector<Finding> reportedFindings(std::vector<Finding> findings,
                                      const CheckEnvironment& environment);

// Chooses and loads the specification of a document in `documentFolder` and finds its
// generalized operators: those the project file found from the folder upward names, else as
// chooseSpecification and findOperatorFolder find them. An explicit `specificationOption` goes
// before the project's specification. A project file that cannot be used is the problem.
std::unique_ptr<CheckEnvironment> loadCheckEnvironment(FileSystem& fs,
                                                       const std::string& documentFolder,
                                                       const std::string& specificationOption);

// Everything of the project file governing `documentFolder` that an environment is made from,
// as one text: equal texts give equal environments.
std::string projectSummary(FileSystem& fs, const std::string& documentFolder);

}  // namespace vornix
