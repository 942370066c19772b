#pragma once

// The common layer: the checker's Error, text helpers, and the file-system and keyboard
// interfaces with their real implementations. It uses nothing else of the checker.

#include <optional>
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

}  // namespace vornix
