#include "driver/log_location.h"

namespace vornix {

std::optional<std::string> logPath(const std::string& baseName, const LogLocation& location) {
  if (location.none) return std::nullopt;
  if (location.file) return *location.file;
  const std::string fileName = baseName.substr(baseName.rfind('/') + 1) + ".log";
  if (!location.folder) return baseName + ".log";
  std::string folder = *location.folder;
  if (folder.back() != '/') folder += '/';
  return folder + fileName;
}

}  // namespace vornix
