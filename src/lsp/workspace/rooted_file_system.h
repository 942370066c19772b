#pragma once

#include <string>

#include "common/file_system.h"

namespace vornix {

// Another file system seen from a chosen directory: the searches that start at the current
// directory start there instead, with no change to the process's own current directory.
class RootedFileSystem : public FileSystem {
 public:
  RootedFileSystem(FileSystem& base, std::string directory)
      : base_(base), directory_(std::move(directory)) {}

  std::string currentDirectory() override { return directory_; }
  std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) override {
    return base_.listDirectory(path);
  }
  bool isDirectory(const std::string& path) override { return base_.isDirectory(path); }
  std::optional<std::string> readRegularFile(const std::string& path) override {
    return base_.readRegularFile(path);
  }

 private:
  FileSystem& base_;
  std::string directory_;
};

}  // namespace vornix
