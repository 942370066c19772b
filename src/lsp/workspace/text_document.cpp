/*
 * Keeps a text together with the sorted offsets of its line starts, and uses them to convert
 * between byte offsets and protocol positions. replaceAll puts 0 first even for an empty text and
 * replace leaves that entry alone, so there is a line for whatever offset is asked about. Both
 * decide on new starts through startsLineAt, which keeps an edited table equal to one built
 * afresh.
 */
#include "lsp/workspace/text_document.h"

#include <algorithm>

#include "common/source_text.h"

namespace vornix {

TextDocument::TextDocument(std::string text) {
  replaceAll(std::move(text));
}

void TextDocument::replaceAll(std::string text) {
  text_ = std::move(text);
  lineStarts_.assign(1, 0);
  // The offset just past the last byte is tested too, so a text that ends in a line end has an
  // empty last line: a CR LF b CR gives the starts 0, 3 and 5.
  for (std::size_t offset = 1; offset <= text_.size(); ++offset) {
    if (startsLineAt(offset)) lineStarts_.push_back(offset);
  }
}

bool TextDocument::startsLineAt(std::size_t offset) const {
  if (offset == 0) return true;
  char before = text_[offset - 1];
  if (before == '\n') return true;
  // A CR with an LF after it starts no line, since the line begins past the LF.
  return before == '\r' && (offset == text_.size() || text_[offset] != '\n');
}

std::size_t TextDocument::lineEnd(std::size_t line) const {
  if (line + 1 >= lineStarts_.size()) return text_.size();
  std::size_t next = lineStarts_[line + 1];
  if (next >= 2 && text_[next - 1] == '\n' && text_[next - 2] == '\r') return next - 2;
  return next - 1;
}

std::size_t TextDocument::offsetAt(Position position, PositionEncoding encoding) const {
  if (position.line >= lineStarts_.size()) return text_.size();
  std::size_t start = lineStarts_[position.line];
  std::string_view content(text_.data() + start, lineEnd(position.line) - start);
  return start + bytesForUnits(content, position.character, encoding);
}

Position TextDocument::positionAt(std::size_t offset, PositionEncoding encoding) const {
  offset = std::min(offset, text_.size());
  // This finds the first start past the offset, which is the next line's; as start 0 is never past
  // it, taking one away cannot wrap.
  auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
  std::size_t line = static_cast<std::size_t>(after - lineStarts_.begin()) - 1;
  std::size_t start = lineStarts_[line];
  std::size_t contentEnd = lineEnd(line);
  std::size_t end = std::min(offset, contentEnd);
  std::string_view content(text_.data() + start, contentEnd - start);
  // Every character that starts before the offset counts whole.
  std::size_t units =
      encoding == PositionEncoding::Utf8
          ? end - start
          : SourceText::columnInLine(content, static_cast<std::uint32_t>(end - start + 1),
                                     ColumnUnit::Utf16) -
                1;
  return {static_cast<std::uint32_t>(line), static_cast<std::uint32_t>(units)};
}

void TextDocument::replace(std::size_t begin, std::size_t end, std::string_view replacement) {
  begin = std::min(begin, text_.size());
  end = std::min(end, text_.size());
  if (end < begin) std::swap(begin, end);
  text_.replace(begin, end - begin, replacement);

  // Old starts up to `begin` and past `end` keep their meaning (those past `end` move); the
  // ones in between depend on changed bytes and are found again in the new text.
  auto first = std::lower_bound(lineStarts_.begin() + 1, lineStarts_.end(), begin);
  auto last = std::upper_bound(first, lineStarts_.end(), end);
  const std::size_t removed = end - begin;
  // The shift must come before the erase, which invalidates these iterators. Replacing the first
  // LF of a LF b LF c by CR LF turns the starts 0, 2, 4 into 0, 3, 5: 4 moves to 5, 2 is dropped
  // and the scan finds 3.
  for (auto it = last; it != lineStarts_.end(); ++it) *it = *it - removed + replacement.size();
  std::vector<std::size_t> fresh;
  const std::size_t scanEnd = std::min(begin + replacement.size(), text_.size());
  for (std::size_t offset = std::max<std::size_t>(begin, 1); offset <= scanEnd; ++offset) {
    if (startsLineAt(offset)) fresh.push_back(offset);
  }
  auto at = lineStarts_.erase(first, last);
  lineStarts_.insert(at, fresh.begin(), fresh.end());
}

}  // namespace vornix
