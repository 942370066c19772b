#pragma once

#include <string>
#include <vector>

namespace vornix {

class FileSystem;

// Breadth-first search, three levels, starting at the parent of the current directory.
// On success `result` is the folder's path (real entry name) ending with "/".
bool findFolderBelowParent(FileSystem& fs, const std::string& folderName, std::string& result);

// Appends the operator name of every regular file of `folder` (links to one count; FIFOs and
// devices do not) whose name ends in
// "." + extension (without regard to case), in listing order, duplicates kept.
void listFileStems(FileSystem& fs, const std::string& extension, const std::string& folder,
                   std::vector<std::string>& names);

}  // namespace vornix
