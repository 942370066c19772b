#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vornix {

// One entry of a directory listing. `isDirectory` follows symbolic links: a link to a
// directory is a directory, a dangling link is not.
struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
};

// Every access the checker makes to the file system outside plain stream opening goes through
// this interface, so that the searches can run on an in-memory tree in tests.
// Paths use "/" as separator.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The absolute current directory, without a trailing "/" (except for the root "/").
  virtual std::string currentDirectory() = 0;

  // The entries of a directory, without "." and "..", sorted by name in ascending byte order.
  // std::nullopt when the directory cannot be listed.
  virtual std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) = 0;

  // True when `path` names a directory (following symbolic links).
  virtual bool isDirectory(const std::string& path) = 0;
};

// The real file system of the process.
class RealFileSystem : public FileSystem {
 public:
  std::string currentDirectory() override;
  std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) override;
  bool isDirectory(const std::string& path) override;
};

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
