#include "report/column_units.h"

#include "common/source_text.h"

namespace vornix {
namespace {

void convert(SourceRange& range, const SourceText& text) {
  range.column = text.column(range.line, range.column, ColumnUnit::CodePoint);
  range.endColumn = text.column(range.endLine, range.endColumn, ColumnUnit::CodePoint);
}

}  // namespace

void countColumnsInCodePoints(Finding& finding, std::string_view file, const SourceText& text) {
  if (finding.file == file) convert(finding.range, text);
  for (RelatedLocation& related : finding.related) {
    if (related.file == file) convert(related.range, text);
  }
}

}  // namespace vornix
