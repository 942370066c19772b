#include "lsp/transport/fd_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/write_all.h"

namespace vornix {

std::size_t FdSource::read(char* buffer, std::size_t capacity) {
  for (;;) {
    ssize_t count = ::read(fd_, buffer, capacity);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return 0;
  }
}

bool FdSource::hasPendingInput() {
  pollfd request{fd_, POLLIN, 0};
  for (;;) {
    int ready = ::poll(&request, 1, 0);
    if (ready >= 0) return ready > 0;
    if (errno != EINTR) return false;
  }
}

namespace {

constexpr int kWidePipeBytes = 1 << 20;  // the usual limit for an unprivileged process

}  // namespace

FdSink::FdSink(int fd) : fd_(fd) {
  struct stat status {};
  // A pipe that cannot be widened keeps its size: it still works, only with more waits.
  if (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) {
    ::fcntl(fd, F_SETPIPE_SZ, kWidePipeBytes);
  }
}

bool FdSink::write(std::string_view bytes) {
  return writeAll(fd_, bytes);
}

}  // namespace vornix
