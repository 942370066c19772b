#pragma once

#include <map>
#include <memory>
#include <string>

#include "lsp/workspace/operator_folder.h"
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

  bool usable() const { return specificationProblem.empty(); }
};

// Chooses and loads the specification of a document in `documentFolder` (see
// chooseSpecification) and finds its generalized operators.
std::unique_ptr<CheckEnvironment> loadCheckEnvironment(FileSystem& fs,
                                                       const std::string& documentFolder,
                                                       const std::string& specificationOption);

}  // namespace vornix
