#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace vornix::testing {

// An in-memory tree for tests. Paths are absolute; parent directories are created implicitly.
class FakeFileSystem : public FileSystem {
 public:
  explicit FakeFileSystem(std::string currentDirectory = "/") : cwd_(std::move(currentDirectory)) {}

  void addFile(const std::string& path, std::string content = "");
  void addDirectory(const std::string& path);
  // A directory whose listing fails.
  void addUnreadableDirectory(const std::string& path);
  // An entry that is neither a directory nor a regular file (a FIFO or a device).
  void addSpecialFile(const std::string& path);
  void setCurrentDirectory(std::string path) { cwd_ = std::move(path); }

  std::string currentDirectory() override { return cwd_; }
  std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) override;
  bool isDirectory(const std::string& path) override;
  std::optional<std::string> readRegularFile(const std::string& path) override;

 private:
  enum class Kind { RegularFile, Directory, Special };
  struct Node {
    Kind kind = Kind::RegularFile;
    std::string content;
  };

  static std::string normalize(const std::string& path);
  void addParents(const std::string& path);
  void add(const std::string& path, Node node);

  std::string cwd_;
  std::map<std::string, Node> entries_;  // normalized path -> entry
  std::set<std::string> unreadable_;
};

}  // namespace vornix::testing
