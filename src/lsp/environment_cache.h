#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "lsp/check_environment.h"

namespace vornix {

class FileSystem;

// The check environments read so far, one per document folder and specification option, so
// that the documents of one folder share one loaded specification.
class EnvironmentCache {
 public:
  explicit EnvironmentCache(FileSystem& fs) : fs_(fs) {}

  std::shared_ptr<const CheckEnvironment> environmentFor(const std::string& folder,
                                                         const std::string& option);
  // Forgets everything, so that the next request reads the files again.
  void clear() { entries_.clear(); }

 private:
  FileSystem& fs_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const CheckEnvironment>> entries_;
};

}  // namespace vornix
