#pragma once

// A project's choices for its checks, written once in a file "vornix.toml" that the command
// line and the language server both read:
//
//   specification = "hw/spec/cpu.spec"   # paths are relative to the project file's folder
//   general = "hw/general"
//   fail-on = "error"                    # never, error or warning
//   baseline = "vornix.baseline"
//   log-dir = "build/logs"
//   [rules]
//   race = "off"                         # off, warning or error
//   width-constant = "error"

#include <optional>
#include <string>
#include <string_view>

#include "report/finding_filter.h"
#include "report/rule_levels.h"

namespace vornix {

class FileSystem;

inline constexpr std::string_view kProjectFileName = "vornix.toml";

// The settings of one project file; what the file leaves out stays unset.
struct ProjectFile {
  std::string path;  // the file they were read from
  std::optional<std::string> specification;
  std::optional<std::string> general;
  std::optional<std::string> baseline;
  std::optional<std::string> logDir;
  std::optional<FailLevel> failOn;
  RuleLevels rules;
};

// A project file read, none found, or why the one found cannot be used: "PATH:LINE: what".
struct ProjectFileLoad {
  std::optional<ProjectFile> project;
  std::string error;
  bool ok() const { return error.empty(); }
};

// The project file that governs `folder` (absolute, or relative to the current directory): the
// regular file named vornix.toml in `folder` or the nearest folder above it, looking no further
// up than a folder that holds ".git" (the repository's root) or the file system's root.
std::optional<std::string> findProjectFile(FileSystem& fs, const std::string& folder);

// Reads and checks the project file at `path`. Paths in it are resolved against its folder.
ProjectFileLoad readProjectFile(FileSystem& fs, const std::string& path);

// The project of a document (an absolute path): the project file found from the document's
// folder, read; no project when there is none.
ProjectFileLoad projectForDocument(FileSystem& fs, const std::string& documentPath);

}  // namespace vornix
