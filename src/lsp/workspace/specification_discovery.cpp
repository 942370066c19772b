/*
 * Settles which specification file a document is checked against, or words the problem to report.
 * Both the lookup by name and the search without an option try the document's folder first, then
 * climb to a spec folder through a RootedFileSystem, so that the climb starts at the document and
 * not at the process's directory. Directories carry a trailing slash, because paths are made by
 * plain concatenation.
 */
#include "lsp/workspace/specification_discovery.h"

#include <vector>

#include "common/file_system.h"
#include "common/text.h"
#include "lsp/workspace/rooted_file_system.h"
#include "specification/spec_locator.h"

namespace vornix {
namespace {

constexpr char kSpecificationFolder[] = "spec";
constexpr char kExtension[] = ".spec";
constexpr char kHowToChoose[] =
    " Set the initialization option \"specification\" to the specification's name (as given "
    "on the command line) or to the path of its file.";

bool hasSpecificationExtension(const std::string& name) {
  std::string lowered = lowerCopy(name);
  // The size test keeps the subtraction from wrapping on names shorter than the extension. The
  // comparison uses the lowered name, so A.SPEC counts too.
  return lowered.size() >= 5 && lowered.compare(lowered.size() - 5, 5, kExtension) == 0;
}

std::vector<std::string> specificationFiles(FileSystem& fs, const std::string& directory) {
  std::vector<std::string> names;
  auto entries = fs.listDirectory(directory);
  // A folder that cannot be listed is treated like one that holds no specification file.
  if (!entries) return names;
  for (const DirectoryEntry& entry : *entries) {
    if (!entry.isDirectory && hasSpecificationExtension(entry.name)) names.push_back(entry.name);
  }
  return names;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// One file of `names` in `directory`, or the problem of none or several.
SpecificationChoice single(const std::vector<std::string>& names, const std::string& directory) {
  if (names.size() == 1) return {directory + names.front(), ""};
  if (names.empty()) {
    return {"", "No specification file: the folder " + directory + " holds no .spec file." +
                    kHowToChoose};
  }
  return {"", "Several specification files in " + directory + " (" + joined(names) +
                  "), so none was chosen." + kHowToChoose};
}

SpecificationChoice byName(FileSystem& fs, const std::string& folder, const std::string& name) {
  // Only the part before the first dot is used and the extension is put back, so Demo and
  // demo.spec both look for demo.spec.
  const std::string fileName = lowerCopy(nthToken(name, ".", 0) + kExtension);
  std::string directory = folder;
  if (auto real = findFileInDirectory(fs, fileName, directory)) return {directory + *real, ""};
  RootedFileSystem view(fs, folder);
  if (!findFolderUpward(view, directory, kSpecificationFolder)) {
    return {"", "Cannot find the specification file " + fileName + " named by the option \"" +
                    name + "\": it is neither in " + folder +
                    " nor in a \"spec\" folder there or up to two levels above."};
  }
  std::string inFolder = directory;
  auto real = findFileInDirectory(fs, fileName, inFolder);
  // A name not found in the spec folder still gives a path, made with the lower-cased file name,
  // and no problem text.
  return {directory + real.value_or(fileName), ""};
}

SpecificationChoice search(FileSystem& fs, const std::string& folder) {
  std::vector<std::string> here = specificationFiles(fs, folder);
  // Several files here are already a problem; the spec folder is tried only when this folder has
  // none.
  if (!here.empty()) return single(here, folder);
  RootedFileSystem view(fs, folder);
  std::string directory = folder;
  if (!findFolderUpward(view, directory, kSpecificationFolder)) {
    return {"", std::string("No specification file: there is no .spec file in ") + folder +
                    " and no \"spec\" folder there or up to two levels above." + kHowToChoose};
  }
  return single(specificationFiles(fs, directory), directory);
}

}  // namespace

SpecificationChoice chooseSpecification(FileSystem& fs, const std::string& documentFolder,
                                        const std::string& option) {
  const std::string folder = withTrailingSlash(documentFolder);
  if (option.empty()) return search(fs, folder);
  if (option.find('/') == std::string::npos) return byName(fs, folder, option);
  // With the folder /w/, sub/a.spec gives /w/sub/a.spec, while /x/a.spec stays as it is. Whether
  // the file exists is not looked at here.
  return {option.front() == '/' ? option : folder + option, ""};
}

}  // namespace vornix
