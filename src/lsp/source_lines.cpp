#include "lsp/source_lines.h"

#include <algorithm>

namespace vornix {

SourceLines::SourceLines(std::string_view text) : text_(text), starts_{0} {
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    starts_.push_back(at + 1);
  }
}

std::size_t SourceLines::offsetOf(std::uint32_t line, std::uint32_t column) const {
  std::size_t index = line == 0 ? 0 : line - 1;
  if (index >= starts_.size()) return text_.size();
  std::size_t start = starts_[index];
  std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] - 1 : text_.size();
  if (end > start && text_[end - 1] == '\r' && end < text_.size()) --end;
  std::size_t bytes = column == 0 ? 0 : column - 1;
  return std::min(start + bytes, end);
}

}  // namespace vornix
