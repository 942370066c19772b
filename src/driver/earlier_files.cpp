#include "driver/earlier_files.h"

#include <fcntl.h>

#include <system_error>
#include <utility>

namespace vornix {

EarlierFiles::~EarlierFiles() = default;  // joins the threads, then closes what is still held

void EarlierFiles::hold(const std::string& path) {
  UniqueFd file(::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  if (file) held_.push_back(std::move(file));
}

void EarlierFiles::release() {
  if (held_.empty()) return;
  std::vector<UniqueFd> files = std::move(held_);
  held_.clear();
  try {
    releasing_.emplace_back([files = std::move(files)]() mutable { files.clear(); });
  } catch (const std::system_error&) {
    // The thread could not be started: the lambda, and the files with it, went on this thread.
  }
}

}  // namespace vornix
