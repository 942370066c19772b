#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/source_text.h"
#include "lsp/workspace/document_index.h"
#include "report/finding.h"

namespace vornix {

// Byte offsets of the lines and columns the checker gives its findings and its index (both
// from 1, lines ended by LF alone, columns in bytes, the CR of a CR LF line end not part of
// its line).
class SourceOffsets {
 public:
  explicit SourceOffsets(std::string_view text) : text_(SourceText::of(text)) {}

  // A column past the end of its line gives the line's end, a line past the last gives the
  // end of the text.
  std::size_t offsetOf(std::uint32_t line, std::uint32_t column) const {
    return static_cast<std::size_t>(text_.offsetOf(line, column));
  }
  // The span of a range; an end before the start is taken as the start.
  TextSpan spanOf(const SourceRange& range) const;

 private:
  SourceText text_;
};

}  // namespace vornix
