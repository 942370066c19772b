#include "common/buffered_writer.h"

#include <charconv>
#include <ostream>

namespace vornix {

BufferedWriter::BufferedWriter(std::ostream& out) : out_(out) {
  buffer_.reserve(kChunk + kChunk / 4);
}

BufferedWriter::~BufferedWriter() {
  flush();
}

BufferedWriter& BufferedWriter::operator<<(std::int64_t value) {
  char digits[24];
  auto result = std::to_chars(digits, digits + sizeof digits, value);
  return *this << std::string_view(digits, static_cast<std::size_t>(result.ptr - digits));
}

void BufferedWriter::write(std::string_view text) {
  flush();
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void BufferedWriter::flush() {
  if (buffer_.empty()) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace vornix
