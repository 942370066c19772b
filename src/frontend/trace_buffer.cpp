#include "frontend/trace_buffer.h"

#include <algorithm>

namespace vornix {
namespace {

constexpr std::size_t kFirstRoom = std::size_t{1} << 16;

}  // namespace

void TraceBuffer::writeTo(std::string& bytes) {
  bytes_ = &bytes;
  if (bytes.size() < kFirstRoom) bytes.resize(kFirstRoom);
  setp(bytes.data(), bytes.data() + bytes.size());
}

void TraceBuffer::finish() {
  setp(nullptr, nullptr);
}

void TraceBuffer::makeRoom(std::size_t more) {
  const std::size_t used = size();
  bytes_->resize(std::max(2 * bytes_->size(), used + more));
  char* start = bytes_->data();
  setp(start, start + bytes_->size());
  advance(used);
}

void TraceBuffer::advance(std::size_t count) {
  // pbump takes an int: a string past 2 GB is advanced in steps.
  for (std::size_t left = count; left > 0;) {
    const std::size_t step = std::min<std::size_t>(left, std::size_t{1} << 30);
    pbump(static_cast<int>(step));
    left -= step;
  }
}

TraceBuffer::int_type TraceBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  makeRoom(1);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize TraceBuffer::xsputn(const char* text, std::streamsize count) {
  const auto length = static_cast<std::size_t>(count);
  if (static_cast<std::size_t>(epptr() - pptr()) < length) makeRoom(length);
  std::memcpy(pptr(), text, length);
  advance(length);
  return count;
}

}  // namespace vornix
