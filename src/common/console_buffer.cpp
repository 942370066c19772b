#include "common/console_buffer.h"

#include <algorithm>
#include <cstring>

#include "common/write_all.h"

namespace vornix {
namespace {

// Pieces of this size and more are written without a copy into the buffer.
constexpr std::size_t kDirectWrite = std::size_t{1} << 14;

}  // namespace

ConsoleBuffer::ConsoleBuffer(int fd, std::size_t capacity)
    : fd_(fd), capacity_(capacity), storage_(std::make_unique_for_overwrite<char[]>(capacity)) {
  setp(storage_.get(), storage_.get() + capacity_);
}

ConsoleBuffer::~ConsoleBuffer() {
  drain();
}

bool ConsoleBuffer::drain() {
  if (!failed_ &&
      !writeAll(fd_, std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())))) {
    failed_ = true;
  }
  setp(storage_.get(), storage_.get() + capacity_);
  return !failed_;
}

void ConsoleBuffer::appendLineSlow(std::string_view prefix, std::string_view text) {
  appendSlow(prefix);
  appendSlow(text);
  appendSlow("\n");
}

void ConsoleBuffer::appendSlow(std::string_view text) {
  while (!text.empty()) {
    std::size_t room = static_cast<std::size_t>(epptr() - pptr());
    if (room == 0) {
      drain();
      room = capacity_;
    }
    const std::size_t part = std::min(room, text.size());
    if (!failed_) std::memcpy(pptr(), text.data(), part);
    pbump(static_cast<int>(part));
    text.remove_prefix(part);
  }
}

ConsoleBuffer::int_type ConsoleBuffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize ConsoleBuffer::xsputn(const char* text, std::streamsize count) {
  const std::string_view bytes(text, static_cast<std::size_t>(count));
  // A piece as large as a good part of the buffer (a trace scanned ahead) is written from where
  // it is, after what is buffered: copying it first would only cost time.
  if (bytes.size() >= std::min(capacity_, kDirectWrite)) {
    if (drain() && !writeAll(fd_, bytes)) failed_ = true;
    return failed_ ? 0 : count;
  }
  appendSlow(bytes);
  return failed_ ? 0 : count;
}

int ConsoleBuffer::sync() {
  return drain() ? 0 : -1;
}

}  // namespace vornix
