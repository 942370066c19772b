#include "common/file_system.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace vornix {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

}  // namespace

std::string RealFileSystem::currentDirectory() {
  std::unique_ptr<char, decltype(&free)> path(getcwd(nullptr, 0), &free);
  return path ? std::string(path.get()) : std::string();
}

std::optional<std::vector<DirectoryEntry>> RealFileSystem::listDirectory(const std::string& path) {
  std::unique_ptr<DIR, DirCloser> dir(opendir(path.c_str()));
  if (!dir) return std::nullopt;
  std::string prefix = path;
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  std::vector<DirectoryEntry> entries;
  while (const dirent* entry = readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries.push_back({name, isDirectory(prefix + name)});
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
  return entries;
}

bool RealFileSystem::isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FakeFileSystem::normalize(const std::string& path) {
  std::string result = path;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

void FakeFileSystem::addParents(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    entries_[path.substr(0, slash)] = true;
  }
}

void FakeFileSystem::addFile(const std::string& path) {
  std::string key = normalize(path);
  addParents(key);
  entries_[key] = false;
}

void FakeFileSystem::addDirectory(const std::string& path) {
  std::string key = normalize(path);
  addParents(key);
  entries_[key] = true;
}

void FakeFileSystem::addUnreadableDirectory(const std::string& path) {
  addDirectory(path);
  unreadable_.insert(normalize(path));
}

std::optional<std::vector<DirectoryEntry>> FakeFileSystem::listDirectory(const std::string& path) {
  std::string key = normalize(path);
  if (!isDirectory(key) || unreadable_.count(key)) return std::nullopt;
  std::string prefix = key == "/" ? key : key + "/";
  std::vector<DirectoryEntry> entries;
  for (auto it = entries_.lower_bound(prefix); it != entries_.end(); ++it) {
    const std::string& full = it->first;
    if (full.compare(0, prefix.size(), prefix) != 0) break;
    std::string rest = full.substr(prefix.size());
    if (rest.empty() || rest.find('/') != std::string::npos) continue;
    entries.push_back({rest, it->second});
  }
  return entries;  // std::map keeps byte order
}

bool FakeFileSystem::isDirectory(const std::string& path) {
  std::string key = normalize(path);
  if (key == "/") return true;
  auto it = entries_.find(key);
  return it != entries_.end() && it->second;
}

}  // namespace vornix
