#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vornix {

// The lines of one text, found once: line n (from 1) without its line end ("\n" or "\r\n").
// The text must outlive the index.
class SourceLines {
 public:
  explicit SourceLines(std::string_view text);

  // Empty for a line past the end.
  std::string_view line(std::uint32_t number) const;

 private:
  std::string_view text_;
  std::vector<std::size_t> starts_;  // offset of the first byte of each line
};

}  // namespace vornix
