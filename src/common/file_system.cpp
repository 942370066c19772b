#include "common/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "common/unique_fd.h"

namespace vornix {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

std::vector<std::string> pathComponents(const std::string& path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) components.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return components;
}

// Opens `path` one component at a time, each relative to the directory opened before it, so
// that no single call sees more than one name.
UniqueFd openByComponents(const std::string& path, int flags) {
  std::vector<std::string> components = pathComponents(path);
  if (components.empty()) return UniqueFd();
  if (path.back() == '/') flags |= O_DIRECTORY;
  UniqueFd base;
  if (path.front() == '/') {
    base.reset(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!base) return UniqueFd();
  }
  for (std::size_t i = 0; i + 1 < components.size(); ++i) {
    UniqueFd next(openat(base ? base.get() : AT_FDCWD, components[i].c_str(),
                         O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!next) return UniqueFd();
    base = std::move(next);
  }
  return UniqueFd(openat(base ? base.get() : AT_FDCWD, components.back().c_str(), flags));
}

// Opens `path` as open(2) does, also when the path is longer than the system takes at once.
UniqueFd openPath(const std::string& path, int flags) {
  UniqueFd fd(open(path.c_str(), flags));
  if (fd || errno != ENAMETOOLONG) return fd;
  return openByComponents(path, flags);
}

// Appends everything left to read from `fd`; false on a read error.
bool readAll(int fd, std::string& bytes) {
  char buffer[1 << 16];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

// Bytes held in memory, handed out in order.
class HeldInputFile : public InputFile {
 public:
  explicit HeldInputFile(std::string bytes) : bytes_(std::move(bytes)) {}

  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    const std::size_t got = std::min(size, bytes_.size() - position_);
    std::copy_n(bytes_.data() + position_, got, buffer);
    position_ += got;
    return got;
  }
  std::optional<std::uint64_t> regularSize() const override { return bytes_.size(); }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

class DescriptorInputFile : public InputFile {
 public:
  DescriptorInputFile(UniqueFd fd, std::optional<std::uint64_t> regularSize)
      : fd_(std::move(fd)), regularSize_(regularSize) {}

  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    for (;;) {
      ssize_t got = ::read(fd_.get(), buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) return std::nullopt;
    }
  }
  std::optional<std::uint64_t> regularSize() const override { return regularSize_; }

 private:
  UniqueFd fd_;
  std::optional<std::uint64_t> regularSize_;
};

}  // namespace

std::unique_ptr<InputFile> FileSystem::openForReading(const std::string& path) {
  std::optional<std::string> bytes = readRegularFile(path);
  if (!bytes) return nullptr;
  return std::make_unique<HeldInputFile>(std::move(*bytes));
}

std::string RealFileSystem::currentDirectory() {
  std::unique_ptr<char, decltype(&free)> path(getcwd(nullptr, 0), &free);
  if (!path || path.get()[0] != '/') return std::string();
  return std::string(path.get());
}

std::optional<std::vector<DirectoryEntry>> RealFileSystem::listDirectory(const std::string& path) {
  UniqueFd fd = openPath(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (!fd) return std::nullopt;
  std::unique_ptr<DIR, DirCloser> dir(fdopendir(fd.get()));
  if (!dir) return std::nullopt;
  fd.release();  // the listing owns it now
  std::vector<DirectoryEntry> entries;
  while (const dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    bool known = fstatat(dirfd(dir.get()), entry->d_name, &info, 0) == 0;
    entries.push_back({name, known && S_ISDIR(info.st_mode), known && S_ISREG(info.st_mode)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

bool RealFileSystem::isDirectory(const std::string& path) {
  UniqueFd fd = openPath(path, O_PATH | O_CLOEXEC);
  struct stat info {};
  return fd && fstat(fd.get(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<std::string> RealFileSystem::readRegularFile(const std::string& path) {
  // Opening a FIFO without O_NONBLOCK would wait for a writer; a regular file reads the same.
  UniqueFd fd = openPath(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  struct stat info {};
  if (!fd || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  if (!readAll(fd.get(), bytes)) return std::nullopt;
  return bytes;
}

std::unique_ptr<InputFile> RealFileSystem::openForReading(const std::string& path) {
  UniqueFd fd = openPath(path, O_RDONLY | O_NOCTTY | O_CLOEXEC);
  struct stat info {};
  if (!fd || fstat(fd.get(), &info) != 0 || S_ISDIR(info.st_mode)) return nullptr;
  std::optional<std::uint64_t> regularSize;
  if (S_ISREG(info.st_mode)) regularSize = static_cast<std::uint64_t>(info.st_size);
  return std::make_unique<DescriptorInputFile>(std::move(fd), regularSize);
}

std::optional<FileIdentity> RealFileSystem::identify(const std::string& path) {
  UniqueFd fd = openPath(path, O_PATH | O_CLOEXEC);
  struct stat info {};
  if (!fd || fstat(fd.get(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<unsigned long long>(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino)};
}

}  // namespace vornix
