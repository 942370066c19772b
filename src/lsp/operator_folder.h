#pragma once

#include <map>
#include <string>

namespace vornix {

class FileSystem;

// The generalized operators seen from a document's folder.
struct OperatorFolder {
  std::string path;                          // ends with "/"; empty when there is none
  std::map<std::string, std::string> files;  // operator name -> its file (first in listing order)
};

// Finds the "general" folder from `documentFolder` as the command line finds it from the
// current directory, and the file of every operator in it.
OperatorFolder findOperatorFolder(FileSystem& fs, const std::string& documentFolder);

}  // namespace vornix
