#include "support/fake_file_system.h"

namespace vornix::testing {

std::string FakeFileSystem::normalize(const std::string& path) {
  std::string result = path;
  while (result.size() > 1 && result.back() == '/') result.pop_back();
  return result;
}

void FakeFileSystem::addParents(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    entries_[path.substr(0, slash)] = Node{Kind::Directory, {}};
  }
}

void FakeFileSystem::add(const std::string& path, Node node) {
  std::string key = normalize(path);
  addParents(key);
  entries_[key] = std::move(node);
}

void FakeFileSystem::addFile(const std::string& path, std::string content) {
  add(path, Node{Kind::RegularFile, std::move(content)});
}

void FakeFileSystem::addDirectory(const std::string& path) {
  add(path, Node{Kind::Directory, {}});
}

void FakeFileSystem::addUnreadableDirectory(const std::string& path) {
  addDirectory(path);
  unreadable_.insert(normalize(path));
}

void FakeFileSystem::addSpecialFile(const std::string& path) {
  add(path, Node{Kind::Special, {}});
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
    entries.push_back(
        {rest, it->second.kind == Kind::Directory, it->second.kind == Kind::RegularFile});
  }
  return entries;  // std::map keeps byte order
}

bool FakeFileSystem::isDirectory(const std::string& path) {
  std::string key = normalize(path);
  if (key == "/") return true;
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.kind == Kind::Directory;
}

std::optional<std::string> FakeFileSystem::readRegularFile(const std::string& path) {
  auto it = entries_.find(normalize(path));
  if (it == entries_.end() || it->second.kind != Kind::RegularFile) return std::nullopt;
  return it->second.content;
}

}  // namespace vornix::testing
