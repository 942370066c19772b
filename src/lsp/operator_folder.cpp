#include "lsp/operator_folder.h"

#include "common/file_system.h"
#include "common/text.h"
#include "lsp/rooted_file_system.h"
#include "specification/generalized_operators.h"

namespace vornix {
namespace {

constexpr char kOperatorFolder[] = "general";
constexpr char kOperatorExtension[] = "txt";

}  // namespace

OperatorFolder findOperatorFolder(FileSystem& fs, const std::string& documentFolder) {
  OperatorFolder folder;
  RootedFileSystem view(fs, documentFolder);
  if (!findFolderBelowParent(view, kOperatorFolder, folder.path)) return folder;
  auto entries = fs.listDirectory(folder.path);
  if (!entries) return folder;
  // The names are those the checker lists (the file name up to its first dot, of the files
  // ending in ".txt"); the first file of a name in listing order is its file.
  const std::string suffix = std::string(".") + kOperatorExtension;
  for (const DirectoryEntry& entry : *entries) {
    std::string name = lowerCopy(entry.name);
    if (entry.isDirectory || name.size() < suffix.size() ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
      continue;
    }
    folder.files.emplace(nthToken(name, ".", 0), folder.path + entry.name);
  }
  return folder;
}

}  // namespace vornix
