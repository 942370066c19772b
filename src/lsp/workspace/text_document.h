#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/workspace/position_encoding.h"

namespace vornix {

// A protocol position: line and character from 0, the character in the negotiated encoding.
struct Position {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

// The text of an open document with its line starts. Lines end at LF, CR LF or a lone CR, as
// the protocol counts them, so they are kept here and updated in place by an edit; the checker
// counts lines at LF only (SourceText), so its positions reach a document as byte offsets.
// Columns inside a line are counted by SourceText's conversions.
class TextDocument {
 public:
  explicit TextDocument(std::string text = {});

  const std::string& text() const { return text_; }
  std::size_t lineCount() const { return lineStarts_.size(); }

  // The byte offset of a position. A line past the last gives the end of the text; a
  // character past the end of its line gives the end of the line.
  std::size_t offsetAt(Position position, PositionEncoding encoding) const;
  // The position of a byte offset (clamped to the text); an offset inside a line end or inside
  // a character counts as the position just past it.
  Position positionAt(std::size_t offset, PositionEncoding encoding) const;

  // Replaces the bytes [begin, end) (clamped, swapped when reversed) with `replacement`,
  // updating only the line starts that can change.
  void replace(std::size_t begin, std::size_t end, std::string_view replacement);
  void replaceAll(std::string text);

  const std::vector<std::size_t>& lineStarts() const { return lineStarts_; }

 private:
  std::size_t lineEnd(std::size_t line) const;  // offset of the line's terminator (or text end)
  bool startsLineAt(std::size_t offset) const;

  std::string text_;
  std::vector<std::size_t> lineStarts_;
};

}  // namespace vornix
