#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vornix {

// Lines and columns as the checker counts them in its findings: both from 1, lines ended by
// LF alone, columns in bytes, the CR of a CR LF line end not part of its line.
class SourceLines {
 public:
  explicit SourceLines(std::string_view text);

  // The byte offset of a line and column; a column past the end of its line gives the line's
  // end, a line past the last gives the end of the text.
  std::size_t offsetOf(std::uint32_t line, std::uint32_t column) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;
};

}  // namespace vornix
