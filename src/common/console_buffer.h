#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <streambuf>
#include <string_view>

#include "common/short_copy.h"

namespace vornix {

// The console's stream buffer: one large buffer, written to a file descriptor with write(2)
// when full and on every flush. Installed under std::cout, it carries every console line, so
// lines from the scanner's fast path and from ordinary stream output keep their order.
// Once a write fails (a console pipe whose reader went away), everything after it is dropped
// quietly and the stream reports the failure; the check itself goes on.
class ConsoleBuffer : public std::streambuf {
 public:
  static constexpr std::size_t kCapacity = std::size_t{1} << 17;

  explicit ConsoleBuffer(int fd, std::size_t capacity = kCapacity);
  ~ConsoleBuffer() override;
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  // Appends prefix, text and a line feed with one room check.
  void appendLine(std::string_view prefix, std::string_view text) {
    const std::size_t length = prefix.size() + text.size() + 1;
    if (static_cast<std::size_t>(epptr() - pptr()) < length) {
      appendLineSlow(prefix, text);
      return;
    }
    char* at = pptr();
    copyShort(at, prefix.data(), prefix.size());
    copyShort(at + prefix.size(), text.data(), text.size());
    at[length - 1] = '\n';
    pbump(static_cast<int>(length));
  }
  bool failed() const { return failed_; }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  // Writes out everything buffered; false once a write has failed.
  bool drain();
  void appendSlow(std::string_view text);
  void appendLineSlow(std::string_view prefix, std::string_view text);

  int fd_;
  std::size_t capacity_;
  std::unique_ptr<char[]> storage_;
  bool failed_ = false;
};

}  // namespace vornix
