#pragma once

#include <optional>
#include <string>

namespace vornix {

// What the JSON and SARIF documents say about the run besides its findings. In a run of several
// programs the run and each of its programs have one: the run's names no program, a program's
// its own files and how its check ended.
struct RunMetadata {
  std::string program;                 // the micro-program's path
  std::string specification;           // the specification file's path
  std::optional<std::string> general;  // the generalized operator folder, when one was used
  std::optional<std::string> log;      // the log's path; none when no log was written
  int exitStatus = 0;
  bool completed = true;  // the checks ran to the end (whether or not the status gates on them)
  std::string workingDirectory;  // absolute, ending with "/"; relative paths start here
  std::size_t filteredOut = 0;   // findings left out by a rule turned off
  bool manyPrograms = false;     // the run checks several programs (see FindingRenderer)
  std::string error;             // a program whose check did not complete: why
};

}  // namespace vornix
