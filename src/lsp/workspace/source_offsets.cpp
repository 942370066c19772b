#include "lsp/workspace/source_offsets.h"

#include <algorithm>

namespace vornix {

std::size_t SourceOffsets::offsetOf(std::uint32_t line, std::uint32_t column) const {
  std::string_view content = lines_.line(std::max<std::uint32_t>(line, 1));
  if (content.data() == nullptr) return text_.size();  // past the last line
  auto start = static_cast<std::size_t>(content.data() - text_.data());
  std::size_t bytes = column == 0 ? 0 : column - 1;
  return start + std::min(bytes, content.size());
}

TextSpan SourceOffsets::spanOf(const SourceRange& range) const {
  std::size_t begin = offsetOf(range.line, range.column);
  return {begin, std::max(begin, offsetOf(range.endLine, range.endColumn))};
}

}  // namespace vornix
