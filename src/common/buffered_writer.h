#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace vornix {

// Composes text in a buffer of its own and hands it to a stream in large pieces, so that a
// line made of many parts costs no stream call per part. Everything still buffered goes to
// the stream on flush() and when the writer is destroyed.
class BufferedWriter {
 public:
  static constexpr std::size_t kChunk = std::size_t{1} << 16;

  explicit BufferedWriter(std::ostream& out);
  ~BufferedWriter();
  BufferedWriter(const BufferedWriter&) = delete;
  BufferedWriter& operator=(const BufferedWriter&) = delete;

  BufferedWriter& operator<<(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kChunk) flush();
    return *this;
  }
  BufferedWriter& operator<<(char c) {
    buffer_.push_back(c);
    return *this;
  }
  // Decimal, as a stream writes an integer.
  BufferedWriter& operator<<(std::int64_t value);

  // A long text straight to the stream, after everything buffered: it is not copied into the
  // buffer first.
  void write(std::string_view text);

  void flush();

 private:
  std::ostream& out_;
  std::string buffer_;
};

}  // namespace vornix
