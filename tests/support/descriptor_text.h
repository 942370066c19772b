#pragma once

#include <unistd.h>

#include <string>

namespace vornix {

// Everything that can still be read from `fd`, up to its end.
inline std::string readAll(int fd) {
  std::string text;
  char block[4096];
  for (ssize_t got; (got = ::read(fd, block, sizeof block)) > 0;) {
    text.append(block, static_cast<std::size_t>(got));
  }
  return text;
}

}  // namespace vornix
