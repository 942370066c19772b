#pragma once

#include <optional>
#include <string>

namespace vornix {

// Where a run's log goes: beside the program (the default), a file of its own (--log), the
// folder of its own (--log-dir, the name kept), or nowhere (--no-log).
struct LogLocation {
  std::optional<std::string> file;
  std::optional<std::string> folder;
  bool none = false;
};

// The log's path for the program of base name `baseName` ("../d/prog"); std::nullopt when no
// log is written. A file wins over a folder.
std::optional<std::string> logPath(const std::string& baseName, const LogLocation& location);

}  // namespace vornix
