#include "common/file_system_sync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "common/unique_fd.h"

namespace vornix {
namespace {

// The folder a file lies in, as a path that can be opened.
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool syncFileSystems(const std::vector<std::string>& paths) {
  std::set<std::string> folders;
  for (const std::string& path : paths) folders.insert(folderOf(path));
  std::set<dev_t> synced;
  for (const std::string& folder : folders) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat info {};
    if (!fd || fstat(fd.get(), &info) != 0) return false;
    if (!synced.insert(info.st_dev).second) continue;
    if (syncfs(fd.get()) != 0) return false;
  }
  return true;
}

}  // namespace vornix
