#include "driver/run_files.h"

#include <vector>

#include "driver/arguments.h"
#include "driver/log_location.h"
#include "driver/options.h"
#include "driver/output_conflicts.h"

namespace vornix {
namespace {

void addFile(std::vector<RunFile>& files, const char* role,
             const std::optional<std::string>& path) {
  if (path) files.push_back(RunFile{role, *path});
}

}  // namespace

std::optional<std::string> outputConflictOfRun(FileSystem& fs, const Options& options) {
  if (options.positionals.empty()) return std::nullopt;
  const std::string baseName = programBaseName(options.positionals.front());
  std::vector<RunFile> inputs{RunFile{"program", baseName + ".txt"}};
  addFile(inputs, "--spec file", options.specFile);
  addFile(inputs, "--baseline file", options.baseline);
  std::vector<RunFile> outputs;
  addFile(outputs, "log",
          logPath(baseName, LogLocation{options.logFile, options.logDir, options.noLog}));
  addFile(outputs, "--json file", options.jsonFile);
  addFile(outputs, "--sarif file", options.sarifFile);
  addFile(outputs, "--write-baseline file", options.writeBaseline);
  return conflictingOutput(fs, inputs, outputs);
}

}  // namespace vornix
