#include "frontend/program_source.h"

#include <algorithm>
#include <cstring>

namespace vornix {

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
  constexpr std::size_t kBlock = 8192;
  std::size_t want = std::min(std::max(pending, kBlock), room);
  std::size_t got = readRaw(buf, want);
  if (got == 0) {
    if (failed()) return std::nullopt;
    return 0;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i + 1 < got; ++i) {
    if (buf[i] == '\r' && buf[i + 1] == '\n') continue;
    buf[kept++] = buf[i];
  }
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
