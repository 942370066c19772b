#include "report/source_lines.h"

namespace vornix {

SourceLines::SourceLines(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t at = text.find('\n'); at != std::string_view::npos;
       at = text.find('\n', at + 1)) {
    starts_.push_back(at + 1);
  }
}

std::string_view SourceLines::line(std::uint32_t number) const {
  if (number == 0 || number > starts_.size()) return {};
  std::size_t start = starts_[number - 1];
  if (number == starts_.size()) return text_.substr(start);  // the last line has no line end
  std::string_view line = text_.substr(start, starts_[number] - 1 - start);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace vornix
