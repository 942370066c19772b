/*
 * Formats the whole program and reports the outcome as edits to the lines that differ. Both entry
 * points share lineEdits, which walks the old and new text in step; the range form limits which
 * edits are kept, not what is formatted.
 */
#include "lsp/features/formatting.h"

#include <algorithm>
#include <string_view>

#include "frontend/program_formatter.h"

namespace vornix {
namespace {

// The next line of `text` from `at`, without its line feed.
std::string_view lineFrom(std::string_view text, std::size_t at) {
  const std::size_t end = std::min(text.find('\n', at), text.size());
  return text.substr(at, end - at);
}

// The formatter keeps every line end, so the lines of the two texts pair up one to one.
std::vector<TextEdit> lineEdits(const OpenDocument& document, std::size_t begin, std::size_t end,
                                PositionEncoding encoding) {
  const std::string_view text = document.text.text();
  const FormatResult formatted = formatProgram(text);
  if (!formatted.ok) return {};
  const std::string_view layout = formatted.text;
  std::vector<TextEdit> edits;
  std::size_t at = 0;
  std::size_t laidAt = 0;
  // The "<=" admits a last line that is empty or has no line feed; stepping past it puts the
  // offset beyond the size and ends the loop.
  while (at <= text.size() && laidAt <= layout.size()) {
    const std::string_view line = lineFrom(text, at);
    const std::string_view laid = lineFrom(layout, laidAt);
    const std::size_t lineEnd = at + line.size();
    // Both bounds are inclusive, so a cursor at the very end of a line still selects that line.
    if (line != laid && lineEnd >= begin && at <= end) {
      edits.push_back({rangeOf(document.text, {at, lineEnd}, encoding), std::string(laid)});
    }
    at = lineEnd + 1;
    laidAt += laid.size() + 1;
  }
  return edits;
}

}  // namespace

std::vector<TextEdit> formattingEdits(const OpenDocument& document, PositionEncoding encoding) {
  return lineEdits(document, 0, document.text.text().size(), encoding);
}

std::vector<TextEdit> rangeFormattingEdits(const OpenDocument& document, std::size_t begin,
                                           std::size_t end, PositionEncoding encoding) {
  // A selection given backwards is accepted.
  if (end < begin) std::swap(begin, end);
  return lineEdits(document, begin, end, encoding);
}

}  // namespace vornix
