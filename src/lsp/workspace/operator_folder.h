#pragma once

#include <map>
#include <string>

#include "specification/general_library.h"

namespace vornix {

class FileSystem;

// The generalized operators seen from a document's folder, with the file of each.
struct OperatorFolder {
  GeneralLibrary library;                    // what the checker compares calls with
  std::map<std::string, std::string> files;  // operator name -> its file (first in listing order)
};

// Finds the "general" folder from `documentFolder` as the command line finds it from the
// current directory, and the file of every operator in it.
OperatorFolder findOperatorFolder(FileSystem& fs, const std::string& documentFolder);
// The generalized operators of the folder a project names.
OperatorFolder operatorFolderAt(FileSystem& fs, const std::string& folder);

}  // namespace vornix
