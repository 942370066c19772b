#pragma once

// The common layer: the checker's Error, text helpers, symbols, chunked tables, buffered output,
// the log file, and the file-system and keyboard interfaces with their real implementations.
// It uses nothing else of the checker.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vornix {

// One entry of a directory listing. Both flags follow symbolic links: a link to a directory is
// a directory, a link to a regular file is a regular file. FIFOs, devices, sockets and dangling
// links are neither.
struct DirectoryEntry {
  std::string name;
  bool isDirectory = false;
  bool isRegularFile = false;
};

// A file read once from its start to its end.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to `size` more bytes into `buffer`: how many were read, 0 at the end,
  // std::nullopt when the file cannot be read.
  virtual std::optional<std::size_t> read(char* buffer, std::size_t size) = 0;
  // The size of a regular file, which can be read ahead of its use; std::nullopt for a pipe, a
  // terminal or a device, whose every read may wait or take what nobody else gets.
  virtual std::optional<std::uint64_t> regularSize() const { return std::nullopt; }
};

// What tells two names of one file apart from names of two files.
struct FileIdentity {
  unsigned long long device = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// Every read the checker makes of the file system goes through this interface, so that the
// searches can run on an in-memory tree in tests. Paths use "/" as separator; they may be longer
// than the system accepts in one call.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The absolute current directory, without a trailing "/" (except for the root "/"); empty
  // when it cannot be read (it was deleted, say).
  virtual std::string currentDirectory() = 0;

  // The entries of a directory, without "." and "..", sorted by name in ascending byte order.
  // std::nullopt when the directory cannot be listed.
  virtual std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) = 0;

  // True when `path` names a directory (following symbolic links).
  virtual bool isDirectory(const std::string& path) = 0;

  // The bytes of the regular file at `path` (following symbolic links); std::nullopt when the
  // path names anything else or cannot be read. Never waits for a FIFO's writer.
  virtual std::optional<std::string> readRegularFile(const std::string& path) = 0;

  // Opens the file at `path` (following symbolic links) to be read once as it comes: a regular
  // file, or a FIFO or device, waiting for a FIFO's writer. nullptr for a directory and for
  // what cannot be opened. By default the bytes readRegularFile gives.
  virtual std::unique_ptr<InputFile> openForReading(const std::string& path);

  // The identity of the file `path` names (following symbolic links); std::nullopt when there
  // is none or it cannot be told, and then names are compared as written.
  virtual std::optional<FileIdentity> identify(const std::string& /*path*/) { return std::nullopt; }
};

// The real file system of the process. Paths too long for one system call are resolved one
// component at a time through directory descriptors.
class RealFileSystem : public FileSystem {
 public:
  std::string currentDirectory() override;
  std::optional<std::vector<DirectoryEntry>> listDirectory(const std::string& path) override;
  bool isDirectory(const std::string& path) override;
  std::optional<std::string> readRegularFile(const std::string& path) override;
  std::unique_ptr<InputFile> openForReading(const std::string& path) override;
  std::optional<FileIdentity> identify(const std::string& path) override;
};

}  // namespace vornix
