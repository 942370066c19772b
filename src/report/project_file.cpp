/*
 * Locates the project file that governs a folder and turns its TOML text into a ProjectFile.
 * projectForDocument joins the two halves: findProjectFile climbs from the document's folder, and
 * readProjectFile passes the text to a ProjectReader, which checks keys and values while filling
 * its project_. Problems travel back as message strings in which empty means success, so an error
 * text must never be empty.
 */
#include "report/project_file.h"

#include <toml++/toml.h>
#include <array>

#include "common/file_system.h"
#include "report/rule_table.h"
#include "specification/spec_locator.h"

namespace vornix {
namespace {

constexpr std::string_view kRepositoryMarker = ".git";
constexpr std::string_view kRulesKey = "rules";
constexpr std::string_view kFailOnKey = "fail-on";
// Used only in the unknown-key message; a key added to kPathKeys or readKey has to be added here
// by hand.
constexpr char kKnownKeys[] = "specification, general, baseline, log-dir, fail-on or [rules]";

// The keys whose value is a path, resolved against the project file's folder.
struct PathKey {
  std::string_view name;
  // Points at the field to fill, so a new path setting needs a row in the table and no branch in
  // readKey.
  std::optional<std::string> ProjectFile::*member;
};
constexpr std::array<PathKey, 4> kPathKeys{{
    {"specification", &ProjectFile::specification},
    {"general", &ProjectFile::general},
    {"baseline", &ProjectFile::baseline},
    {"log-dir", &ProjectFile::logDir},
}};

std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// `path` (absolute) with its "." and ".." components and repeated "/" taken out, ending with "/".
std::string lexicallyNormal(const std::string& path) {
  // Works on the text alone and asks nothing of the file system. For "/a/./b//../c" the result
  // grows to "/a/", then "/a/b/", falls back to "/a/" at "..", and ends as "/a/c/".
  std::string normal = "/";
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string_view component(path.data() + start, end - start);
    if (component == "..") {
      parentDirectory(normal);
    } else if (!component.empty() && component != ".") {
      normal.append(component).push_back('/');
    }
    // After the last component this is one past the size, which ends the loop.
    start = end + 1;
  }
  return normal;
}

// `folder` made absolute and normal, ending with "/"; empty when the current directory cannot
// be read.
std::string absoluteFolder(FileSystem& fs, const std::string& folder) {
  if (!folder.empty() && folder.front() == '/') return lexicallyNormal(folder);
  // Needed only for a relative folder. An empty one yields the current directory itself: with "/w"
  // current, "" gives "/w/" and "docs" gives "/w/docs/".
  std::string current = fs.currentDirectory();
  if (current.empty()) return "";
  return lexicallyNormal(withSlash(current) + folder);
}

// The folder part of `path` with its "/"; empty for a bare name.
std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads one project file into a ProjectFile; the first problem ends it.
class ProjectReader {
 public:
  // The folder keeps its trailing "/", so readPath can join by plain concatenation; for a bare
  // file name it is empty and relative values stay relative.
  explicit ProjectReader(const std::string& path) : folder_(folderOf(path)) {
    project_.path = path;
  }

  // Call it once, as success moves project_ out. On a failure load.project stays unset, so
  // settings read before the problem are not handed on.
  ProjectFileLoad read(std::string_view text) {
    ProjectFileLoad load;
    try {
      const toml::table document = toml::parse(text, project_.path);
      for (auto&& [key, node] : document) {
        load.error = readKey(key, node);
        if (!load.ok()) return load;
      }
    } catch (const toml::parse_error& error) {
      load.error = at(error.source()) + std::string(error.description());
      return load;
    }
    load.project = std::move(project_);
    return load;
  }

 private:
  std::string at(const toml::source_region& where) const {
    return project_.path + ':' + std::to_string(where.begin.line) + ": ";
  }

  std::string readKey(const toml::key& key, const toml::node& node) {
    const std::string_view name = key.str();
    for (const PathKey& pathKey : kPathKeys) {
      if (name == pathKey.name) return readPath(key, node, project_.*pathKey.member);
    }
    if (name == kFailOnKey) return readFailOn(key, node);
    if (name == kRulesKey) return readRules(key, node);
    return at(key.source()) + "unknown key '" + std::string(name) + "' (known: " + kKnownKeys + ")";
  }

  // The text of a string value; sets `error` and gives std::nullopt for anything else.
  std::optional<std::string> text(std::string_view name, const toml::node& node,
                                  std::string& error) const {
    const auto* value = node.as_string();
    if (value == nullptr) {
      error = at(node.source()) + "'" + std::string(name) + "' must be a string";
      return std::nullopt;
    }
    // Refusing an empty string here is what lets readPath look at the first character.
    if (value->get().empty()) {
      error = at(node.source()) + "'" + std::string(name) + "' must not be empty";
      return std::nullopt;
    }
    return value->get();
  }

  std::string readPath(const toml::key& key, const toml::node& node,
                       std::optional<std::string>& target) {
    std::string error;
    std::optional<std::string> value = text(key.str(), node, error);
    if (!value) return error;
    // In "/w/vornix.toml" the value "hw/general" becomes "/w/hw/general", while "/opt/general" is
    // kept as it is. Any ".." in the value stays in the result.
    target = value->front() == '/' ? *value : folder_ + *value;
    return "";
  }

  std::string readFailOn(const toml::key& key, const toml::node& node) {
    std::string error;
    std::optional<std::string> value = text(key.str(), node, error);
    if (!value) return error;
    if (*value == "never") project_.failOn = FailLevel::Never;
    if (*value == "error") project_.failOn = FailLevel::Error;
    if (*value == "warning") project_.failOn = FailLevel::Warning;
    // failOn starts unset and TOML forbids a repeated key, so a value here means one of the three
    // names matched.
    if (project_.failOn) return "";
    return at(node.source()) + invalid(*value, key.str(), "never, error or warning");
  }

  std::string readRules(const toml::key& key, const toml::node& node) {
    const toml::table* rules = node.as_table();
    if (rules == nullptr) {
      return at(key.source()) + "'rules' must be a table of RULE = \"LEVEL\" lines";
    }
    for (auto&& [ruleKey, levelNode] : *rules) {
      std::string error = readRule(ruleKey, levelNode);
      if (!error.empty()) return error;
    }
    return "";
  }

  std::string readRule(const toml::key& key, const toml::node& node) {
    std::optional<Rule> rule = ruleFromId(key.str());
    if (!rule) return at(key.source()) + "unknown rule '" + std::string(key.str()) + "' in [rules]";
    // The dotted form, such as "rules.race", tells the reader which table a bad level stands in.
    const std::string name = "rules." + std::string(key.str());
    std::string error;
    std::optional<std::string> value = text(name, node, error);
    if (!value) return error;
    std::optional<RuleLevel> level = ruleLevelFromName(*value);
    if (!level) return at(node.source()) + invalid(*value, name, kRuleLevelChoices);
    project_.rules[*rule] = *level;
    return "";
  }

  static std::string invalid(std::string_view value, std::string_view key,
                             std::string_view allowed) {
    return "invalid value '" + std::string(value) + "' for '" + std::string(key) + "' (" +
           std::string(allowed) + ")";
  }

  std::string folder_;
  ProjectFile project_;
};

struct FolderLook {
  bool hasProjectFile = false;
  bool isRepositoryRoot = false;
};

FolderLook look(FileSystem& fs, const std::string& folder) {
  FolderLook seen;
  auto entries = fs.listDirectory(folder);
  // A folder that cannot be listed counts as having neither entry, so the search moves on to its
  // parent.
  if (!entries) return seen;
  for (const DirectoryEntry& entry : *entries) {
    if (entry.name == kProjectFileName && entry.isRegularFile) seen.hasProjectFile = true;
    // The entry's type is not checked, unlike the project file's: a ".git" file, as git worktrees
    // have, marks a root too.
    if (entry.name == kRepositoryMarker) seen.isRepositoryRoot = true;
  }
  return seen;
}

}  // namespace

std::optional<std::string> findProjectFile(FileSystem& fs, const std::string& folder) {
  std::string level = absoluteFolder(fs, folder);
  if (level.empty()) return std::nullopt;
  // The level always ends with "/", so the file name can be appended directly.
  while (true) {
    const FolderLook seen = look(fs, level);
    // Tested before the root check, so a project file lying beside ".git" is still found.
    if (seen.hasProjectFile) return level + std::string(kProjectFileName);
    // Stopping at "/" is what ends the climb when no repository surrounds the folder.
    if (seen.isRepositoryRoot || level == "/") return std::nullopt;
    parentDirectory(level);
  }
}

ProjectFileLoad readProjectFile(FileSystem& fs, const std::string& path) {
  std::optional<std::string> text = fs.readRegularFile(path);
  // This message carries no line number, as there is no text to point into.
  if (!text) return {std::nullopt, "cannot read the project file '" + path + "'"};
  return ProjectReader(path).read(*text);
}

ProjectFileLoad projectForDocument(FileSystem& fs, const std::string& documentPath) {
  std::optional<std::string> path = findProjectFile(fs, folderOf(documentPath));
  // Finding nothing is not an error: ok() is true and project is unset, so callers must test
  // project before using it.
  if (!path) return {};
  return readProjectFile(fs, *path);
}

}  // namespace vornix
