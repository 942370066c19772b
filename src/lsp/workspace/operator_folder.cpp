#include "lsp/workspace/operator_folder.h"

#include <utility>

#include "common/file_system.h"
#include "common/text.h"
#include "lsp/workspace/rooted_file_system.h"

namespace vornix {

namespace {

// Ties each operator of the library to its file.
OperatorFolder withFiles(FileSystem& fs, GeneralLibrary library) {
  OperatorFolder folder;
  folder.library = std::move(library);
  if (folder.library.folder.empty()) return folder;
  auto entries = fs.listDirectory(folder.library.folder);
  if (!entries) return folder;
  // The listing once more, to tie each operator to the first file that gives its name.
  for (const DirectoryEntry& entry : *entries) {
    if (entry.isDirectory) continue;
    std::string name = nthToken(lowerCopy(entry.name), ".", 0);
    if (folder.library.contains(name) && lowerCopy(entry.name).ends_with(".txt")) {
      folder.files.emplace(name, folder.library.folder + entry.name);
    }
  }
  return folder;
}

}  // namespace

OperatorFolder findOperatorFolder(FileSystem& fs, const std::string& documentFolder) {
  RootedFileSystem view(fs, documentFolder);
  return withFiles(fs, loadGeneralLibrary(view));
}

OperatorFolder operatorFolderAt(FileSystem& fs, const std::string& folder) {
  return withFiles(fs, generalLibraryFromFolder(fs, withTrailingSlash(folder)));
}

}  // namespace vornix
