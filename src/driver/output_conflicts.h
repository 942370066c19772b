#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"

namespace vornix {

// A file a run reads or writes, with what it is to the run ("the log", "the --json file") and,
// for a program's own file (its log), the program as the command line names it.
struct RunFile {
  std::string role;
  std::string path;
  std::string program{};  // empty for a file of the whole run
};

// Why an output of a run would overwrite one of its inputs or another of its outputs: the
// refusal text naming both, or std::nullopt when every output is a file of its own. Two names are
// one file when they have one identity on the file system or, where a file does not exist yet,
// when they are the same path once made absolute and cleared of "." and "..". Standard output
// ("-") is no file. Two programs' files that are one file are refused naming both programs. The
// files are looked up in an index, so that a run of many programs costs one look-up per file.
std::optional<std::string> conflictingOutput(FileSystem& fs, const std::vector<RunFile>& inputs,
                                             const std::vector<RunFile>& outputs);

// `path` made absolute against `directory` and cleared of empty, "." and ".." components.
std::string normalPath(const std::string& path, const std::string& directory);

}  // namespace vornix
