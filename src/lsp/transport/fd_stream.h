#pragma once

#include "lsp/transport/byte_stream.h"

namespace vornix {

// A byte source over an open file descriptor (not owned).
class FdSource : public ByteSource {
 public:
  explicit FdSource(int fd) : fd_(fd) {}
  std::size_t read(char* buffer, std::size_t capacity) override;
  bool hasPendingInput() override;

 private:
  int fd_;
};

// A byte sink over an open file descriptor (not owned). A pipe is widened as far as the system
// lets an unprivileged process: a large program's diagnostics are megabytes, and each filling
// of the pipe waits for the reader.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd);
  bool write(std::string_view bytes) override;

 private:
  int fd_;
};

}  // namespace vornix
