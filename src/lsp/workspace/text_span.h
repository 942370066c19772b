#pragma once

#include <cstddef>

#include "report/finding.h"

namespace vornix {

class SourceText;

// A stretch of a document's text in bytes, [begin, end).
struct TextSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool contains(std::size_t offset) const { return begin <= offset && offset <= end; }
};

// The span of a range the checker gives (lines from 1 ended by LF, columns in bytes) in the
// bytes of `text`; an end before the start is taken as the start.
TextSpan spanOf(const SourceText& text, const SourceRange& range);

}  // namespace vornix
