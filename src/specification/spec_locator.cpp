#include "specification/spec_locator.h"

#include "common/error.h"
#include "common/file_system.h"
#include "common/text.h"

namespace vornix {
namespace {

constexpr int kUpwardLevels = 3;  // the current directory, its parent and its grandparent

// The real name of the first directory entry of `level` whose lower-cased name is `folderName`.
std::optional<std::string> findFolderIn(FileSystem& fs, const std::string& level,
                                        const std::string& folderName) {
  auto entries = fs.listDirectory(level);
  if (!entries) return std::nullopt;
  for (const DirectoryEntry& entry : *entries) {
    if (entry.isDirectory && lowerCopy(entry.name) == folderName) return entry.name;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> findFileInDirectory(FileSystem& fs, const std::string& fileName,
                                               std::string& directory) {
  directory = withTrailingSlash(std::move(directory));
  auto entries = fs.listDirectory(directory);
  if (!entries) return std::nullopt;
  for (const DirectoryEntry& entry : *entries) {
    if (entry.isRegularFile && lowerCopy(entry.name) == fileName) return entry.name;
  }
  return std::nullopt;
}

bool findFolderUpward(FileSystem& fs, std::string& directory, const std::string& folderName) {
  std::string level = fs.currentDirectory();
  if (level.empty()) return false;
  level = withTrailingSlash(std::move(level));
  for (int step = 0; step < kUpwardLevels; ++step) {
    if (auto found = findFolderIn(fs, level, folderName)) {
      directory = level + *found + "/";
      return true;
    }
    parentDirectory(level);
  }
  return false;
}

void parentDirectory(std::string& path) {
  if (path.size() < 2) return;
  std::size_t slash = path.find_last_of('/', path.size() - 2);
  if (slash == std::string::npos) return;
  path.erase(slash + 1);
}

std::string locateSpecification(FileSystem& fs, const std::string& fileName,
                                std::string& directory) {
  if (auto real = findFileInDirectory(fs, fileName, directory)) return directory + *real;
  if (!findFolderUpward(fs, directory, "spec")) throw Error("can't find spec file");
  std::string folder = directory;
  auto real = findFileInDirectory(fs, fileName, folder);
  return directory + real.value_or(fileName);
}

}  // namespace vornix
