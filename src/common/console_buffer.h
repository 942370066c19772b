#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "common/short_copy.h"

namespace vornix {

// The console's stream buffer: one large buffer, written to a file descriptor with write(2)
// when full and on every flush. Installed under std::cout, it carries every console line, so
// lines from the scanner's fast path and from ordinary stream output keep their order.
// Once a write fails (a console pipe whose reader went away), everything after it is dropped
// quietly and the stream reports the failure; the check itself goes on.
// With a writer started, full buffers go to a thread of its own that writes them in order,
// while the caller fills the next one; a flush waits until everything is written.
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

  // Hands the writes to a thread of their own until stopWriter(), which writes out everything
  // and waits for it. At most one writer at a time.
  void startWriter();
  void stopWriter();
  // Whether the descriptor is a regular file: its writes cost the kernel's copy into the file.
  bool writesToRegularFile() const;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  int sync() override;

 private:
  struct Writer;

  // Writes out everything buffered (with a writer: hands it over); false once a write has
  // failed.
  bool drain();
  void handOver();
  // With a writer: until everything handed over is written.
  void waitWritten();
  void writeHandedOver();
  void appendSlow(std::string_view text);
  void appendLineSlow(std::string_view prefix, std::string_view text);

  int fd_;
  std::size_t capacity_;
  std::unique_ptr<char[]> storage_;
  std::atomic<bool> failed_ = false;
  std::unique_ptr<Writer> writer_;
};

// The writes of a stream's ConsoleBuffer to a regular file on a thread of their own for the life
// of this object; nothing for a stream without one or one that writes elsewhere (to /dev/null a
// write costs less than the copy a writer needs).
class BackgroundConsoleWrites {
 public:
  explicit BackgroundConsoleWrites(std::ostream& stream);
  ~BackgroundConsoleWrites();
  BackgroundConsoleWrites(const BackgroundConsoleWrites&) = delete;
  BackgroundConsoleWrites& operator=(const BackgroundConsoleWrites&) = delete;

 private:
  ConsoleBuffer* buffer_;
};

}  // namespace vornix
