#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace vornix {

// An in-memory tree for tests. Paths are absolute; parent directories are created implicitly.
class FakeFileSystem : public FileSystem {
 public:
  explicit FakeFileSystem(std::string currentDirectory = "/") : cwd_(std::move(currentDirectory)) {}

  void addFile(const std::string& path);
  void addDirectory(const std::string& path);
  // A directory whose listing fails.
  void addUnreadableDirectory(const std::string& path);
  void setCurrentDirectory(std::string path) { cwd_ = std::move(path); }

  std::string currentDirectory() override { return cwd_; }
  std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) override;
  bool isDirectory(const std::string& path) override;

 private:
  static std::string normalize(const std::string& path);
  void addParents(const std::string& path);

  std::string cwd_;
  std::map<std::string, bool> entries_;  // normalized path -> is directory
  std::set<std::string> unreadable_;
};

}  // namespace vornix
