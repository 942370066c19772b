#pragma once

#include <optional>
#include <string>

namespace vornix {

class FileSystem;

// The real name of the entry of `directory` whose lower-cased name equals `fileName`
// (lower case) and that is a regular file (a link to one counts); std::nullopt when there is
// none. Directories, FIFOs and devices are passed over.
// Adds a trailing "/" to `directory` when it lacks one.
std::optional<std::string> findFileInDirectory(FileSystem& fs, const std::string& fileName,
                                               std::string& directory);

// Looks for a directory named `folderName` (lower case, compared with lower-cased entry names)
// in the current directory, its parent and its grandparent, in that order. On success sets
// `directory` to the level + the entry's real name + "/" and returns true; otherwise leaves it.
// False when the current directory cannot be read.
bool findFolderUpward(FileSystem& fs, std::string& directory, const std::string& folderName);

// The full path of the specification file `fileName` (lower case): the entry of `directory`
// of that name without regard to case, else the one in a "spec" folder found by
// findFolderUpward, which also updates `directory`. The path uses the name of the entry actually
// present. Throws Error "can't find spec file" when there is no spec folder.
std::string locateSpecification(FileSystem& fs, const std::string& fileName,
                                std::string& directory);

// Drops the last component of a path that ends with "/"; the root stays unchanged.
void parentDirectory(std::string& path);

}  // namespace vornix
