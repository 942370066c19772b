#include "specification/general_library.h"

#include "specification/generalized_operators.h"

namespace vornix {
namespace {

constexpr const char* kOperatorFolder = "general";
constexpr const char* kOperatorExtension = "txt";

}  // namespace

GeneralLibrary generalLibraryFromFolder(FileSystem& fs, const std::string& folder) {
  GeneralLibrary library;
  library.folder = folder;
  listFileStems(fs, kOperatorExtension, folder, library.operators);
  library.names.insert(library.operators.begin(), library.operators.end());
  return library;
}

GeneralLibrary loadGeneralLibrary(FileSystem& fs) {
  std::string folder;
  if (!findFolderBelowParent(fs, kOperatorFolder, folder)) return {};
  return generalLibraryFromFolder(fs, folder);
}

}  // namespace vornix
