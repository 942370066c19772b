#pragma once

#include <cstdint>
#include <vector>

namespace vornix {

// Line and column (both from 1, columns in bytes) of one byte offset of a text.
struct TextPosition {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

// Where the lines of a text start, noted while the text streams past, so that a byte offset can
// be turned into a line and a column without keeping the text.
class LineTable {
 public:
  // Notes `length` more bytes of the text.
  void append(const char* bytes, std::uint64_t length);

  TextPosition position(std::uint64_t offset) const;
  // The end of the last line: just past its last byte, before a final line feed.
  TextPosition endOfText() const;
  // Just past the last byte of `line` (from 1), before its line feed.
  TextPosition endOfLine(std::uint32_t line) const;
  std::uint64_t size() const { return size_; }

 private:
  std::vector<std::uint64_t> lineStarts_{0};
  std::uint64_t size_ = 0;
};

}  // namespace vornix
