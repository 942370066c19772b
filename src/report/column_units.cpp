#include "report/column_units.h"

#include "common/source_text.h"

namespace vornix {
namespace {

void convert(SourceRange& range, const SourceText& text) {
  range.column = text.column(range.line, range.column, ColumnUnit::CodePoint);
  range.endColumn = text.column(range.endLine, range.endColumn, ColumnUnit::CodePoint);
}

}  // namespace

std::vector<Finding> withCodePointColumns(std::vector<Finding> findings, std::string_view file,
                                          const SourceText& text) {
  for (Finding& finding : findings) {
    if (finding.file == file) convert(finding.range, text);
    for (RelatedLocation& related : finding.related) {
      if (related.file == file) convert(related.range, text);
    }
  }
  return findings;
}

}  // namespace vornix
