#pragma once

#include <cstddef>
#include <string_view>

namespace vornix {

// Where the server's input comes from: a pipe, a socket or a buffer in tests.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes into `buffer`, blocking until at least one is available.
  // 0 means the input has ended (or failed for good).
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
  // True when a read would return at once: more input is already waiting.
  virtual bool hasPendingInput() = 0;
};

// Where the server's output goes.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes every byte or fails; false once the other side is gone.
  virtual bool write(std::string_view bytes) = 0;
};

}  // namespace vornix
