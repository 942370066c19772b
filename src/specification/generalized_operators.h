#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vornix {

class FileSystem;
class ReportBuilder;

// Finds the "general" folder, lists its operators on `console` and fills the store's set.
void scanGeneralizedOperators(ReportBuilder& store, FileSystem& fs, std::ostream& console);

// Breadth-first search, three levels, starting at the parent of the current directory.
// On success `result` is the folder's path (real entry name) ending with "/".
bool findFolderBelowParent(FileSystem& fs, const std::string& folderName, std::string& result);

// Appends the operator name of every regular file of `folder` (links to one count; FIFOs and
// devices do not) whose name ends in
// "." + extension (without regard to case), in listing order, duplicates kept.
void listFileStems(FileSystem& fs, const std::string& extension, const std::string& folder,
                   std::vector<std::string>& names);

// Compares every recorded generalized call with the set and applies the port direction rule.
void checkGeneralizedOperators(ReportBuilder& store, std::ostream& console);

}  // namespace vornix
