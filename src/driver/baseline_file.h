#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/log_file.h"
#include "report/baseline.h"

namespace vornix {

class FileSystem;

// The --baseline file as read: the baseline, or the refusal naming the file (and the line that
// is not an entry).
struct BaselineLoad {
  std::optional<Baseline> baseline;
  std::string error;
};

BaselineLoad readBaselineFile(FileSystem& fs, const std::string& path);

// Writes `fingerprints` (entries of the `form` given) as the baseline file `path`, complete and on
// disk but not yet in place: the caller puts it there with commitBaselineFile, together with the
// run's other files. Throws Error when it cannot be written.
std::unique_ptr<LogFile> prepareBaselineFile(const std::string& path,
                                             std::vector<std::string> fingerprints,
                                             BaselineForm form);
void commitBaselineFile(LogFile& file, const std::string& path);

}  // namespace vornix
