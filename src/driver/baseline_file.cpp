#include "driver/baseline_file.h"

#include "common/error.h"
#include "common/file_system.h"

namespace vornix {

BaselineLoad readBaselineFile(FileSystem& fs, const std::string& path) {
  std::optional<std::string> text = fs.readRegularFile(path);
  if (!text) return {std::nullopt, "cannot read the baseline file '" + path + "'"};
  std::string error;
  std::optional<Baseline> baseline = Baseline::parse(*text, error);
  if (!baseline) return {std::nullopt, path + ": " + error};
  return {std::move(baseline), ""};
}

std::unique_ptr<LogFile> prepareBaselineFile(const std::string& path,
                                             std::vector<std::string> fingerprints,
                                             BaselineForm form) {
  auto file = std::make_unique<LogFile>(path);
  if (!*file) throw Error("can't open " + path + " file for output");
  writeBaseline(*file, std::move(fingerprints), form);
  file->prepare();
  if (!*file) throw Error("can't write " + path + " file");
  return file;
}

void commitBaselineFile(LogFile& file, const std::string& path) {
  file.commit();
  if (!file) throw Error("can't write " + path + " file");
}

}  // namespace vornix
