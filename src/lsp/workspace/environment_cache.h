#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "lsp/workspace/check_environment.h"

namespace vornix {

class DocumentStore;
class FileSystem;
struct OpenDocument;

// The check environments read so far, one per document folder and specification option, so
// that the documents of one folder share one loaded specification. A document without a file
// gets an environment that says why it has no specification.
class EnvironmentCache {
 public:
  explicit EnvironmentCache(FileSystem& fs);

  // The initialization option or setting "specification"; empty to search for the file.
  void setSpecificationOption(std::string option) { option_ = std::move(option); }

  std::shared_ptr<const CheckEnvironment> environmentFor(const OpenDocument& document);
  // Forgets everything read, and gives every document its environment afresh (so the files are
  // read again) and a check.
  void reload(DocumentStore& documents);
  // Reloads as above when the project file of a folder read so far changed (it is read again
  // each time; the editor may not report its changes).
  void reloadChangedProjects(DocumentStore& documents);

 private:
  FileSystem& fs_;
  std::string option_;
  std::shared_ptr<const CheckEnvironment> noFile_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const CheckEnvironment>> entries_;
};

}  // namespace vornix
