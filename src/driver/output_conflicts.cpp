#include "driver/output_conflicts.h"

#include <functional>
#include <unordered_map>

namespace vornix {
namespace {

constexpr char kStandardOutput[] = "-";

// How a file is recognised: by identity when it exists, by its normal path otherwise.
struct FileKey {
  std::optional<FileIdentity> identity;
  std::string path;
};

FileKey keyOf(FileSystem& fs, const std::string& path, const std::string& directory) {
  return FileKey{fs.identify(path), normalPath(path, directory)};
}

struct IdentityHash {
  std::size_t operator()(const FileIdentity& identity) const {
    return std::hash<unsigned long long>()(identity.device * 0x9E3779B97F4A7C15ull ^
                                           identity.inode);
  }
};

// The files seen so far, by identity and by normal path, each with its place in its list. Two
// keys are one file when their identities are equal or, failing one, their paths; a path names
// one file at a time, so a key with an identity may be looked up by its path as well.
class FileIndex {
 public:
  // The place of the first file added that is the file of `key`.
  std::optional<std::size_t> find(const FileKey& key) const {
    std::optional<std::size_t> found;
    if (key.identity) {
      if (auto place = byIdentity_.find(*key.identity); place != byIdentity_.end()) {
        found = place->second;
      }
    }
    if (auto place = byPath_.find(key.path); place != byPath_.end()) {
      if (!found || place->second < *found) found = place->second;
    }
    return found;
  }

  void add(const FileKey& key, std::size_t place) {
    if (key.identity) byIdentity_.try_emplace(*key.identity, place);
    byPath_.try_emplace(key.path, place);
  }

 private:
  std::unordered_map<FileIdentity, std::size_t, IdentityHash> byIdentity_;
  std::unordered_map<std::string, std::size_t> byPath_;
};

std::string refusal(const RunFile& output, const RunFile& other) {
  if (!output.program.empty() && !other.program.empty() && output.role == other.role) {
    return "the programs '" + other.program + "' and '" + output.program +
           "' would both write the " + output.role + " '" + output.path + "'";
  }
  return "the " + output.role + " '" + output.path + "' is the " + other.role + " '" + other.path +
         "'";
}

}  // namespace

std::string normalPath(const std::string& path, const std::string& directory) {
  std::vector<std::string> components;
  auto add = [&](const std::string& text) {
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('/', start);
      if (end == std::string::npos) end = text.size();
      std::string component = text.substr(start, end - start);
      if (component == "..") {
        if (!components.empty()) components.pop_back();
      } else if (!component.empty() && component != ".") {
        components.push_back(std::move(component));
      }
      start = end + 1;
    }
  };
  if (path.empty() || path.front() != '/') add(directory);
  add(path);
  std::string normal;
  for (const std::string& component : components) normal += "/" + component;
  return normal.empty() ? "/" : normal;
}

std::optional<std::string> conflictingOutput(FileSystem& fs, const std::vector<RunFile>& inputs,
                                             const std::vector<RunFile>& outputs) {
  const std::string directory = fs.currentDirectory();
  FileIndex inputIndex;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    inputIndex.add(keyOf(fs, inputs[i].path, directory), i);
  }
  FileIndex outputIndex;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const RunFile& output = outputs[i];
    if (output.path == kStandardOutput) continue;
    const FileKey key = keyOf(fs, output.path, directory);
    if (std::optional<std::size_t> input = inputIndex.find(key)) {
      return refusal(output, inputs[*input]);
    }
    if (std::optional<std::size_t> earlier = outputIndex.find(key)) {
      return refusal(output, outputs[*earlier]);
    }
    outputIndex.add(key, i);
  }
  return std::nullopt;
}

}  // namespace vornix
