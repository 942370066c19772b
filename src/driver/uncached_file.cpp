#include "driver/uncached_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <system_error>

#include "common/unique_fd.h"

namespace vornix {
namespace {

void dropPages(const std::string& path) {
  const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat status {};
  if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return;
  ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_DONTNEED);
}

}  // namespace

UncachedFile::UncachedFile(const std::string& path) {
  try {
    dropping_ = std::jthread(dropPages, path);
  } catch (const std::system_error&) {
    // The pages stay: letting the file go takes longer, nothing else changes.
  }
}

UncachedFile::~UncachedFile() = default;

}  // namespace vornix
