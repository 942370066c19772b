#include "frontend/program_source.h"

#include <algorithm>
#include <cstring>

namespace vornix {
namespace {

// Drops from the first `length` bytes of buf every carriage return that the next byte (which
// may be buf[length]) shows to precede a line feed; returns how many bytes remain.
std::size_t dropCarriageReturns(char* buf, std::size_t length) {
  char* out = buf;
  const char* in = buf;
  const char* end = buf + length;
  while (const auto* cr =
             static_cast<const char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)))) {
    const bool beforeLineFeed = cr[1] == '\n';
    const char* keepEnd = beforeLineFeed ? cr : cr + 1;
    if (out != in) std::memmove(out, in, static_cast<std::size_t>(keepEnd - in));
    out += keepEnd - in;
    in = cr + 1;
  }
  if (out != in) std::memmove(out, in, static_cast<std::size_t>(end - in));
  out += end - in;
  return static_cast<std::size_t>(out - buf);
}

}  // namespace

std::size_t SourceReader::readRaw(char* buf, std::size_t want) {
  if (std::FILE* file = source_.file()) return std::fread(buf, 1, want, file);
  std::size_t got = std::min(want, source_.text().size() - position_);
  if (got != 0) std::memcpy(buf, source_.text().data() + position_, got);
  position_ += got;
  return got;
}

bool SourceReader::failed() const {
  return source_.file() != nullptr && std::ferror(source_.file()) != 0;
}

int SourceReader::peek() {
  if (std::FILE* file = source_.file()) {
    int next = std::getc(file);
    if (next != EOF) std::ungetc(next, file);
    return next;
  }
  if (position_ == source_.text().size()) return EOF;
  return static_cast<unsigned char>(source_.text()[position_]);
}

void SourceReader::skip() {
  if (std::FILE* file = source_.file()) {
    std::getc(file);
    return;
  }
  ++position_;
}

std::optional<std::size_t> SourceReader::readBlock(char* buf, std::size_t room,
                                                   std::size_t pending) {
  std::size_t want = std::min(std::max(pending, kBlock), room);
  std::size_t got = readRaw(buf, want);
  if (got == 0) {
    if (failed()) return std::nullopt;
    return 0;
  }
  std::size_t kept = dropCarriageReturns(buf, got - 1);
  char last = buf[got - 1];
  // A carriage return that ends the block: the byte after it decides.
  if (last == '\r' && peek() == '\n') {
    skip();
    last = '\n';
  }
  buf[kept++] = last;
  lines_.append(buf, kept);
  return kept;
}

}  // namespace vornix
