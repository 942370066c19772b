#pragma once

#include <optional>
#include <string>

namespace vornix {

class FileSystem;
struct Options;

// Why the files a checking run writes (its log, the --json, --sarif and --write-baseline files)
// cannot be written: one of them is a file the run reads (the program, the --spec and
// --baseline files) or another of them. The refusal text, or std::nullopt when each is a file of
// its own.
std::optional<std::string> outputConflictOfRun(FileSystem& fs, const Options& options);

}  // namespace vornix
