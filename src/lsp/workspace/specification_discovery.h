#pragma once

#include <string>

namespace vornix {

class FileSystem;

// The specification file chosen for a document, or why there is none.
struct SpecificationChoice {
  std::string path;     // set when one was chosen
  std::string problem;  // set when none was
};

// Chooses the specification file for a document in `documentFolder` (absolute, no trailing
// "/" needed). With an `option` that holds a "/", it is a path (relative ones start at the
// document's folder). Another option is a specification name, resolved from the document's
// folder as the command line resolves its second argument from the current directory.
// Without an option, the one ".spec" file of the document's folder is taken, else the one of
// the nearest "spec" folder in that folder, its parent or its grandparent; none or several
// there is a problem.
SpecificationChoice chooseSpecification(FileSystem& fs, const std::string& documentFolder,
                                        const std::string& option);

}  // namespace vornix
