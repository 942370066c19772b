#include "specification/generalized_operators.h"

#include "common/file_system.h"
#include "common/text.h"

namespace vornix {
namespace {

constexpr int kSearchLevels = 3;

// The parent of the current directory, ending with "/"; the root is its own parent. Empty when
// the current directory cannot be read.
std::string searchStart(FileSystem& fs) {
  std::string start = fs.currentDirectory();
  if (start.empty()) return start;
  if (start.size() > 1) {
    std::size_t slash = start.find_last_of('/', start.size() - 2);
    if (slash != std::string::npos) start.erase(slash + 1);
  }
  return withTrailingSlash(std::move(start));
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool findFolderBelowParent(FileSystem& fs, const std::string& folderName, std::string& result) {
  std::string start = searchStart(fs);
  if (start.empty()) return false;
  std::vector<std::string> current{start};
  std::vector<std::string> next;
  for (int level = 0; level < kSearchLevels; ++level) {
    const bool lastLevel = level + 1 == kSearchLevels;
    for (const std::string& directory : current) {
      auto entries = fs.listDirectory(directory);
      if (!entries) continue;
      for (const DirectoryEntry& entry : *entries) {
        if (!entry.isDirectory) continue;
        if (lowerCopy(entry.name) == folderName) {
          result = directory + entry.name + "/";
          return true;
        }
        if (!lastLevel) next.push_back(directory + entry.name + "/");
      }
    }
    current.swap(next);
    next.clear();
  }
  return false;
}

void listFileStems(FileSystem& fs, const std::string& extension, const std::string& folder,
                   std::vector<std::string>& names) {
  auto entries = fs.listDirectory(folder);
  if (!entries) return;
  const std::string suffix = "." + lowerCopy(extension);
  for (const DirectoryEntry& entry : *entries) {
    if (!entry.isRegularFile) continue;
    std::string name = lowerCopy(entry.name);
    if (endsWith(name, suffix)) names.push_back(nthToken(name, ".", 0));
  }
}

}  // namespace vornix
