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

std::optional<std::size_t> SourceReader::readRaw(char* buf, std::size_t want) {
  if (InputFile* file = source_.file()) {
    std::size_t held = 0;
    if (peeked_ && want > 0) {
      buf[held++] = *peeked_;
      peeked_.reset();
    }
    // Whole blocks, as a pipe's short reads would make long tokens slow to scan.
    while (held < want) {
      std::optional<std::size_t> got = file->read(buf + held, want - held);
      if (!got) {
        failed_ = true;  // what came before the error is scanned first
        return held == 0 ? std::nullopt : std::optional<std::size_t>(held);
      }
      if (*got == 0) break;
      held += *got;
    }
    return held;
  }
  std::size_t got = std::min(want, source_.text().size() - position_);
  if (got != 0) std::memcpy(buf, source_.text().data() + position_, got);
  position_ += got;
  return got;
}

std::optional<char> SourceReader::peek() {
  if (InputFile* file = source_.file()) {
    if (peeked_) return peeked_;
    char next = 0;
    std::optional<std::size_t> got = file->read(&next, 1);
    if (!got) failed_ = true;
    if (got.value_or(0) == 0) return std::nullopt;
    peeked_ = next;
    return peeked_;
  }
  if (position_ == source_.text().size()) return std::nullopt;
  return source_.text()[position_];
}

void SourceReader::skip() {
  if (source_.file() != nullptr) {
    peeked_.reset();
    return;
  }
  ++position_;
}

std::optional<std::size_t> SourceReader::readBlock(char* buf, std::size_t room,
                                                   std::size_t pending) {
  std::size_t want = std::min(std::max(pending, kBlock), room);
  std::optional<std::size_t> got = failed_ ? std::nullopt : readRaw(buf, want);
  if (!got) return std::nullopt;
  if (*got == 0) return 0;
  note(std::string_view(buf, *got));
  std::size_t kept = dropCarriageReturns(buf, *got - 1);
  char last = buf[*got - 1];
  // A carriage return that ends the block: the byte after it decides.
  if (last == '\r' && peek() == '\n') {
    skip();
    note("\n");
    last = '\n';
  }
  buf[kept++] = last;
  return kept;
}

}  // namespace vornix
