#include "common/line_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace vornix {
namespace {

std::uint32_t saturated(std::uint64_t value) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(std::min(value, kMax));
}

}  // namespace

void LineTable::append(const char* bytes, std::uint64_t length) {
  const char* end = bytes + length;
  for (const char* at = bytes; (at = static_cast<const char*>(std::memchr(at, '\n', end - at)));
       ++at) {
    lineStarts_.push_back(size_ + static_cast<std::uint64_t>(at - bytes) + 1);
  }
  size_ += length;
}

TextPosition LineTable::position(std::uint64_t offset) const {
  auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  std::size_t line = static_cast<std::size_t>(next - lineStarts_.begin());
  return {saturated(line), saturated(offset - lineStarts_[line - 1] + 1)};
}

TextPosition LineTable::endOfLine(std::uint32_t line) const {
  if (line == 0 || line > lineStarts_.size()) return endOfText();
  if (line == lineStarts_.size()) return position(size_);
  return position(lineStarts_[line] - 1);
}

TextPosition LineTable::endOfText() const {
  if (size_ > 0 && lineStarts_.back() == size_) return position(size_ - 1);
  return position(size_);
}

}  // namespace vornix
