/*
 * Picks the project file for a run and turns its settings into options. The caller parses the
 * command line once to get here, then again on top of the returned defaults.
 */
#include "driver/project_options.h"

#include "driver/arguments.h"
#include "driver/options.h"

namespace vornix {
namespace {

// The folder part of the program's base name ("src/a/" of "src/a/p1"); empty for none.
std::string programFolder(const Options& options) {
  if (options.positionals.empty()) return "";
  const std::string baseName = programBaseName(options.positionals.front());
  // Without a slash, rfind gives npos and npos + 1 wraps to 0, so "p1" gives an empty folder.
  return baseName.substr(0, baseName.rfind('/') + 1);
}

}  // namespace

ProjectFileLoad projectOfRun(FileSystem& fs, const Options& options) {
  // Tested first, so it wins here even over a named configuration file.
  if (options.noConfig) return {};
  if (options.configFile) return readProjectFile(fs, *options.configFile);
  std::optional<std::string> path = findProjectFile(fs, programFolder(options));
  if (!path) return {};
  return readProjectFile(fs, *path);
}

Options projectDefaults(const ProjectFile& project) {
  Options options;
  options.projectFile = project.path;
  options.specFile = project.specification;
  options.generalFolder = project.general;
  options.logDir = project.logDir;
  options.baseline = project.baseline;
  options.failOn = project.failOn.value_or(FailLevel::Never);
  options.rules.levels = project.rules;
  return options;
}

}  // namespace vornix
