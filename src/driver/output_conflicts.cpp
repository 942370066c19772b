#include "driver/output_conflicts.h"

namespace vornix {
namespace {

constexpr char kStandardOutput[] = "-";

// How a file is recognised: by identity when it exists, by its normal path otherwise.
struct FileKey {
  std::optional<FileIdentity> identity;
  std::string path;

  bool sameFile(const FileKey& other) const {
    if (identity && other.identity) return *identity == *other.identity;
    return path == other.path;
  }
};

FileKey keyOf(FileSystem& fs, const std::string& path, const std::string& directory) {
  return FileKey{fs.identify(path), normalPath(path, directory)};
}

std::string refusal(const RunFile& output, const RunFile& other) {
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
  std::vector<FileKey> inputKeys;
  for (const RunFile& input : inputs) inputKeys.push_back(keyOf(fs, input.path, directory));
  std::vector<FileKey> outputKeys;
  for (const RunFile& output : outputs) {
    if (output.path == kStandardOutput) {
      outputKeys.push_back(FileKey{});
      continue;
    }
    FileKey key = keyOf(fs, output.path, directory);
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      if (key.sameFile(inputKeys[i])) return refusal(output, inputs[i]);
    }
    for (std::size_t i = 0; i < outputKeys.size(); ++i) {
      if (outputs[i].path != kStandardOutput && key.sameFile(outputKeys[i])) {
        return refusal(output, outputs[i]);
      }
    }
    outputKeys.push_back(std::move(key));
  }
  return std::nullopt;
}

}  // namespace vornix
