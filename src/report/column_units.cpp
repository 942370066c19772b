#include "report/column_units.h"

#include <algorithm>

#include "report/source_lines.h"

namespace vornix {
namespace {

bool continuesSequence(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

void convert(SourceRange& range, const SourceLines& lines) {
  range.column = codePointColumn(lines.line(range.line), range.column);
  range.endColumn = codePointColumn(lines.line(range.endLine), range.endColumn);
}

}  // namespace

std::uint32_t codePointColumn(std::string_view line, std::uint32_t byteColumn) {
  if (byteColumn == 0) return 0;
  const std::size_t before = std::min<std::size_t>(byteColumn - 1, line.size());
  const auto continuing = std::count_if(line.begin(), line.begin() + before, continuesSequence);
  return byteColumn - static_cast<std::uint32_t>(continuing);
}

std::vector<Finding> withCodePointColumns(std::vector<Finding> findings, std::string_view file,
                                          const SourceLines& lines) {
  for (Finding& finding : findings) {
    if (finding.file == file) convert(finding.range, lines);
    for (RelatedLocation& related : finding.related) {
      if (related.file == file) convert(related.range, lines);
    }
  }
  return findings;
}

}  // namespace vornix
