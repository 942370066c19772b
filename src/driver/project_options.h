#pragma once

#include <string>

#include "report/project_file.h"

namespace vornix {

class FileSystem;
struct Options;

// The project file a run with options reads: the one named by --config, none with --no-config,
// else the one found from the first program's folder (the current directory without a
// program). No project and no error when there is none to read.
ProjectFileLoad projectOfRun(FileSystem& fs, const Options& options);

// The project's settings as the options they stand for, for the command line to override.
Options projectDefaults(const ProjectFile& project);

}  // namespace vornix
