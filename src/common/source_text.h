#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/unique_fd.h"

namespace vornix {

// Line and column (both from 1, columns in bytes) of one offset of a text.
struct TextPosition {
  std::uint32_t line = 1;
  std::uint32_t column = 1;
};

// Whether a SourceText keeps the bytes it is given or only their line index. Set aside, the
// bytes of a text larger than a megabyte go to an unnamed temporary file (in TMPDIR, else
// /tmp) instead of memory, to be read back whole once more, and only the numbers of the lines
// that are not pure ASCII are kept in memory, for their columns; a smaller text, or one whose
// file cannot be made or written, keeps its bytes in memory. Unindexed notes nothing at all,
// not even the line index, for a check that never asks for a position: every offset is then on
// line 1. AsideOnly sets every byte aside at once and keeps no line index either: for a check
// that asks for a position only once it has read the bytes back, and then indexes them anew
// (indexOf).
enum class SourceBytes : std::uint8_t { Drop, Keep, SetAside, Unindexed, AsideOnly };

// How a column counts: bytes, Unicode code points, or UTF-16 code units. Bytes that are not
// well-formed UTF-8 count one code point and one unit each (see firstUtf8Character).
enum class ColumnUnit : std::uint8_t { Byte, CodePoint, Utf16 };

// One checked text, filled as it is read: where its lines start and, when asked to, its bytes
// as they were read. Lines end at LF; the carriage return of a CR LF belongs to no line (a lone
// CR is an ordinary byte of its line). The scanner drops those carriage returns, so its offsets
// ("scanned offsets") count the text without them; positions are found from scanned offsets,
// and with the bytes kept a line and column also give the offset in the bytes as read. Lines
// and columns are the same counted either way. The const members may be called from several
// threads at once.
class SourceText {
 public:
  // Bytes set aside stay in memory up to `heldInMemory` of them.
  explicit SourceText(SourceBytes bytes = SourceBytes::Drop,
                      std::uint64_t heldInMemory = kHeldInMemory);
  // A whole text at once, its bytes kept.
  static SourceText of(std::string_view text);
  // The line index of a whole text as it was read, without its bytes.
  static SourceText indexOf(std::string_view text);

  // Notes the next bytes of the text as they were read.
  void append(std::string_view bytes);

  TextPosition position(std::uint64_t scannedOffset) const;
  // The end of the last line: just past its last byte, before a final line feed.
  TextPosition endOfText() const;
  // Just past the last byte of `line` (from 1), before its line end.
  TextPosition endOfLine(std::uint32_t line) const;
  std::uint32_t lineCount() const { return static_cast<std::uint32_t>(lineStarts_.size()); }

  // What follows needs the bytes. Without them a line is std::nullopt and columns are left as
  // they are.
  bool keepsBytes() const { return keep_; }
  // False for a text of bytes Unindexed or AsideOnly: it knows no position.
  bool indexed() const { return indexed_; }
  std::string_view bytes() const { return bytes_; }
  // Every byte as read: those kept, or those set aside read back into `storage`; empty when
  // they were dropped, std::nullopt when those set aside cannot be read back.
  std::optional<std::string_view> bytesRead(std::string& storage) const;
  // Gives up the bytes set aside, for a run that reads none of them again: the file that holds
  // them, to be closed where the pages it frees keep nobody waiting. Nothing reads the bytes
  // after it.
  UniqueFd takeAsideFile();
  // Line `number` (from 1) without its line end; empty past the last line.
  std::optional<std::string_view> line(std::uint32_t number) const;
  // The column of the byte at `byteColumn` (from 1) of `line` in `unit`: one more than the
  // characters that start before it. Past the end of the line the columns count one each.
  // With the bytes set aside, a line that is not pure ASCII is read back for it.
  std::uint32_t column(std::uint32_t line, std::uint32_t byteColumn, ColumnUnit unit) const;
  // The byte column (from 1) of `column` in `unit`: a column inside a character gives the
  // character's first byte; a column past the end of the line gives the end of the line.
  std::uint32_t byteColumn(std::uint32_t line, std::uint32_t column, ColumnUnit unit) const;
  // The same two conversions on the bytes of one line given apart, without its line end.
  static std::uint32_t columnInLine(std::string_view line, std::uint32_t byteColumn,
                                    ColumnUnit unit);
  static std::uint32_t byteColumnInLine(std::string_view line, std::uint32_t column,
                                        ColumnUnit unit);
  // The offset in the bytes of a line (line 0 counts as 1) and byte column. A column past the
  // end of its line gives the line's end, a line past the last gives the end of the text.
  std::uint64_t offsetOf(std::uint32_t line, std::uint32_t byteColumn) const;

 private:
  std::uint64_t bytesLineStart(std::uint32_t line) const;
  // The scanned offset where line `index` + 1 starts.
  std::uint64_t lineStart(std::size_t index) const;
  void addLineStart(std::uint64_t start);
  bool endsWithCrLf(std::uint32_t line) const;
  // The bytes of `line` as read, without its line end, from those set aside.
  std::optional<std::string> lineSetAside(std::uint32_t line) const;
  void startSettingAside();
  void setAside(std::string_view bytes);
  void noteNonAsciiLines(std::string_view bytes, std::uint32_t firstLine);
  bool isNonAscii(std::uint32_t line) const;

  static constexpr std::uint64_t kPage = 4096;  // scanned bytes a page of the line index
  static constexpr std::uint64_t kHeldInMemory = std::uint64_t{1} << 20;

  bool keep_ = false;
  bool indexed_ = true;
  bool setsAside_ = false;  // past heldInMemory_ bytes, they go to aside_
  std::uint64_t heldInMemory_ = 0;
  UniqueFd aside_;                       // the file of the bytes set aside
  bool asideTaken_ = false;              // takeAsideFile() gave it up
  std::uint64_t bytesSize_ = 0;          // every byte appended
  std::vector<std::uint32_t> nonAscii_;  // with the bytes set aside: the lines not pure ASCII
  bool afterCarriageReturn_ = false;     // the last byte appended was a CR
  std::uint64_t scannedSize_ = 0;
  // The scanned offset of each line's start, within its page: a start in (page * kPage,
  // (page + 1) * kPage] is kept as its distance from the page's first offset (line 1's, 0, as 0).
  std::vector<std::uint16_t> lineStarts_{0};
  std::vector<std::size_t> pageLines_;    // by page of kPage scanned bytes: the starts up to it
  std::vector<std::uint32_t> crLfLines_;  // the lines ended by CR LF, unless the bytes are dropped
  std::string bytes_;
};

}  // namespace vornix
