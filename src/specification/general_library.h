#pragma once

#include <set>
#include <string>
#include <vector>

namespace vornix {

class FileSystem;

// The generalized operators found for a run: found once, usable for any number of checks.
struct GeneralLibrary {
  std::string folder;                  // the "general" folder ending with "/"; empty: none
  std::vector<std::string> operators;  // in listing order, duplicates kept
  std::set<std::string> names;

  bool contains(const std::string& name) const { return names.count(name) != 0; }
};

// Finds the "general" folder by the breadth-first search below the parent of the current
// directory and lists its operator files.
GeneralLibrary loadGeneralLibrary(FileSystem& fs);

// The library of the operator files of `folder` (ending with "/").
GeneralLibrary generalLibraryFromFolder(FileSystem& fs, const std::string& folder);

}  // namespace vornix
