#include "common/source_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "common/error.h"
#include "common/utf8.h"
#include "common/write_all.h"

namespace vornix {
namespace {

std::uint32_t saturated(std::uint64_t value) {
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  return static_cast<std::uint32_t>(std::min(value, kMax));
}

// How many characters start in the first `bytes` bytes of `line`, in `unit`.
std::uint32_t unitsBefore(std::string_view line, std::size_t bytes, ColumnUnit unit) {
  if (unit == ColumnUnit::Byte) return static_cast<std::uint32_t>(bytes);
  std::uint32_t units = 0;
  for (std::size_t at = 0; at < bytes;) {
    if (static_cast<unsigned char>(line[at]) < 0x80) {  // ASCII: one unit in every count
      ++units;
      ++at;
      continue;
    }
    const Utf8Character character = firstUtf8Character(line.substr(at));
    units += unit == ColumnUnit::Utf16 ? character.utf16Units : 1;
    at += character.bytes;
  }
  return units;
}

// A file without a name in TMPDIR (else /tmp), readable and writable by this process alone: it
// goes when it is closed, whatever ends the process.
UniqueFd unnamedTemporaryFile() {
  const char* folder = std::getenv("TMPDIR");
  const char* path = folder != nullptr && folder[0] == '/' ? folder : "/tmp";
  return UniqueFd(::open(path, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

bool hasNonAsciiByte(std::string_view bytes) {
  std::uint64_t seen = 0;  // every byte or-ed in, eight at a time
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, 8);
    seen |= word;
  }
  for (; at < bytes.size(); ++at) seen |= static_cast<unsigned char>(bytes[at]);
  return (seen & 0x8080808080808080u) != 0;
}

// Reads `size` bytes at `offset` of the file.
bool readAt(int fd, std::uint64_t offset, char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

SourceText::SourceText(SourceBytes bytes, std::uint64_t heldInMemory)
    : keep_(bytes == SourceBytes::Keep || bytes == SourceBytes::SetAside ||
            bytes == SourceBytes::AsideOnly),
      indexed_(bytes != SourceBytes::Unindexed && bytes != SourceBytes::AsideOnly),
      setsAside_(bytes == SourceBytes::SetAside || bytes == SourceBytes::AsideOnly),
      heldInMemory_(bytes == SourceBytes::AsideOnly ? 0 : heldInMemory) {}

SourceText SourceText::of(std::string_view text) {
  SourceText source(SourceBytes::Keep);
  source.append(text);
  return source;
}

SourceText SourceText::indexOf(std::string_view text) {
  SourceText source(SourceBytes::Drop);
  source.append(text);
  return source;
}

void SourceText::append(std::string_view bytes) {
  if (bytes.empty()) return;
  if (setsAside_ && !aside_ && bytesSize_ + bytes.size() > heldInMemory_) startSettingAside();
  if (aside_) setAside(bytes);
  if (keep_) bytes_.append(bytes);
  if (!indexed_) {
    bytesSize_ += bytes.size();
    return;
  }
  const char* begin = bytes.data();
  const char* end = begin + bytes.size();
  std::uint64_t dropped = 0;  // carriage returns before line feeds, up to the one found
  for (const char* at = begin;
       (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at))));
       ++at) {
    const bool crLf = at == begin ? afterCarriageReturn_ : at[-1] == '\r';
    if (crLf) {
      ++dropped;
      if (keep_ || aside_) crLfLines_.push_back(lineCount());
    }
    addLineStart(scannedSize_ + static_cast<std::uint64_t>(at - begin) + 1 - dropped);
  }
  scannedSize_ += bytes.size() - dropped;
  bytesSize_ += bytes.size();
  // Every page whose first offset is now read gets the number of line starts up to it: all of
  // them, as a start past it would have given it its number (addLineStart).
  while (std::uint64_t{pageLines_.size()} * kPage <= scannedSize_) {
    pageLines_.push_back(lineStarts_.size());
  }
  afterCarriageReturn_ = bytes.back() == '\r';
}

// Every page before the start that has no number yet gets the starts before this one: none of
// them is past its first offset.
void SourceText::addLineStart(std::uint64_t start) {
  while (std::uint64_t{pageLines_.size()} * kPage < start) pageLines_.push_back(lineStarts_.size());
  const std::uint64_t page = (start - 1) / kPage;
  lineStarts_.push_back(static_cast<std::uint16_t>(start - page * kPage));
}

std::uint64_t SourceText::lineStart(std::size_t index) const {
  if (index == 0) return 0;
  // The last page whose starts up to it are no more than `index`: the start is past its first
  // offset and no further than the next page's.
  const auto after = std::upper_bound(pageLines_.begin(), pageLines_.end(), index);
  const auto page = static_cast<std::uint64_t>(after - pageLines_.begin()) - 1;
  return page * kPage + lineStarts_[index];
}

// Moves the bytes held so far to a new file; where it cannot be made or written, they stay.
void SourceText::startSettingAside() {
  setsAside_ = false;
  UniqueFd file = unnamedTemporaryFile();
  if (!file || !writeAll(file.get(), bytes_)) return;
  aside_ = std::move(file);
  noteNonAsciiLines(bytes_, 1);
  bytes_ = std::string();
  keep_ = false;
}

// Writes the bytes to the file and notes the lines they reach into that are not pure ASCII.
// Where the file takes no more, what it holds comes back into memory and the bytes are kept
// there from then on.
void SourceText::setAside(std::string_view bytes) {
  if (indexed_) noteNonAsciiLines(bytes, lineCount());
  if (writeAll(aside_.get(), bytes)) return;
  bytes_.resize(bytesSize_);
  if (!readAt(aside_.get(), 0, bytes_.data(), bytes_.size())) {
    throw Error("can't read back the program's bytes set aside");
  }
  aside_.reset();
  nonAscii_ = {};
  keep_ = true;
}

// `bytes` start on `firstLine`.
void SourceText::noteNonAsciiLines(std::string_view bytes, std::uint32_t firstLine) {
  if (!hasNonAsciiByte(bytes)) return;
  std::uint32_t line = firstLine;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    if (hasNonAsciiByte(bytes.substr(start, end - start)) &&
        (nonAscii_.empty() || nonAscii_.back() != line)) {
      nonAscii_.push_back(line);
    }
    start = end + 1;
    ++line;
  }
}

bool SourceText::isNonAscii(std::uint32_t line) const {
  return std::binary_search(nonAscii_.begin(), nonAscii_.end(), line);
}

TextPosition SourceText::position(std::uint64_t scannedOffset) const {
  // The starts past the offset's page's first offset and up to the next page's are those
  // between the page's count and the next one's, all kept from that first offset; the offset
  // is on the line of the last of them not past it, or of the start before them.
  const std::uint64_t page = scannedOffset / kPage;
  std::size_t line = lineStarts_.size();
  std::size_t first = line;  // the first start past the page's first offset
  if (page < pageLines_.size()) {
    first = pageLines_[page];
    const auto low = lineStarts_.begin() + static_cast<std::ptrdiff_t>(first);
    const auto high = page + 1 < pageLines_.size()
                          ? lineStarts_.begin() + static_cast<std::ptrdiff_t>(pageLines_[page + 1])
                          : lineStarts_.end();
    const auto within = static_cast<std::uint16_t>(scannedOffset - page * kPage);
    line = static_cast<std::size_t>(std::upper_bound(low, high, within) - lineStarts_.begin());
  }
  const std::uint64_t start =
      line - 1 >= first ? page * kPage + lineStarts_[line - 1] : lineStart(line - 1);
  return {saturated(line), saturated(scannedOffset - start + 1)};
}

TextPosition SourceText::endOfLine(std::uint32_t line) const {
  if (line == 0 || line > lineStarts_.size()) return endOfText();
  if (line == lineStarts_.size()) return position(scannedSize_);
  return position(lineStart(line) - 1);
}

TextPosition SourceText::endOfText() const {
  if (scannedSize_ > 0 && lineStart(lineStarts_.size() - 1) == scannedSize_) {
    return position(scannedSize_ - 1);
  }
  return position(scannedSize_);
}

bool SourceText::endsWithCrLf(std::uint32_t line) const {
  return std::binary_search(crLfLines_.begin(), crLfLines_.end(), line);
}

// The scanned start plus the carriage returns dropped before it.
std::uint64_t SourceText::bytesLineStart(std::uint32_t line) const {
  const auto before = std::lower_bound(crLfLines_.begin(), crLfLines_.end(), line);
  return lineStart(line - 1) + static_cast<std::uint64_t>(before - crLfLines_.begin());
}

std::optional<std::string_view> SourceText::line(std::uint32_t number) const {
  if (!keep_) return std::nullopt;
  if (number == 0 || number > lineCount()) return std::string_view();
  const std::uint64_t start = bytesLineStart(number);
  if (number == lineCount()) return std::string_view(bytes_).substr(start);
  const std::uint64_t end = bytesLineStart(number + 1) - 1 - (endsWithCrLf(number) ? 1 : 0);
  return std::string_view(bytes_).substr(start, end - start);
}

std::optional<std::string> SourceText::lineSetAside(std::uint32_t number) const {
  if (number == 0 || number > lineCount()) return std::nullopt;
  const std::uint64_t start = bytesLineStart(number);
  const std::uint64_t end = number == lineCount()
                                ? bytesSize_
                                : bytesLineStart(number + 1) - 1 - (endsWithCrLf(number) ? 1 : 0);
  std::string bytes(end - start, '\0');
  if (!readAt(aside_.get(), start, bytes.data(), bytes.size())) return std::nullopt;
  return bytes;
}

UniqueFd SourceText::takeAsideFile() {
  asideTaken_ = true;
  return std::move(aside_);
}

std::optional<std::string_view> SourceText::bytesRead(std::string& storage) const {
  assert(!asideTaken_);
  if (!aside_) return bytes_;
  storage.resize(bytesSize_);
  if (!readAt(aside_.get(), 0, storage.data(), storage.size())) return std::nullopt;
  return storage;
}

std::uint32_t SourceText::column(std::uint32_t line, std::uint32_t byteColumn,
                                 ColumnUnit unit) const {
  if (byteColumn == 0 || unit == ColumnUnit::Byte) return byteColumn;
  if (keep_) return columnInLine(*this->line(line), byteColumn, unit);
  if (!aside_ || !isNonAscii(line)) return byteColumn;  // an ASCII byte is one of any unit
  const std::optional<std::string> bytes = lineSetAside(line);
  return bytes ? columnInLine(*bytes, byteColumn, unit) : byteColumn;
}

std::uint32_t SourceText::byteColumn(std::uint32_t line, std::uint32_t column,
                                     ColumnUnit unit) const {
  return byteColumnInLine(this->line(line).value_or(std::string_view()), column,
                          keep_ ? unit : ColumnUnit::Byte);
}

std::uint32_t SourceText::columnInLine(std::string_view content, std::uint32_t byteColumn,
                                       ColumnUnit unit) {
  if (byteColumn == 0 || unit == ColumnUnit::Byte) return byteColumn;
  const std::size_t before = std::min<std::size_t>(byteColumn - 1, content.size());
  return unitsBefore(content, before, unit) + 1 +
         (byteColumn - 1 - static_cast<std::uint32_t>(before));
}

std::uint32_t SourceText::byteColumnInLine(std::string_view content, std::uint32_t column,
                                           ColumnUnit unit) {
  const std::size_t size = content.size();
  if (column == 0) return 1;
  if (unit == ColumnUnit::Byte)
    return static_cast<std::uint32_t>(std::min<std::size_t>(column - 1, size) + 1);
  std::uint32_t units = column - 1;
  std::size_t bytes = 0;
  while (bytes < size) {
    const Utf8Character character = firstUtf8Character(content.substr(bytes));
    const std::uint32_t width = unit == ColumnUnit::Utf16 ? character.utf16Units : 1;
    if (width > units) break;
    units -= width;
    bytes += character.bytes;
  }
  return static_cast<std::uint32_t>(bytes) + 1;
}

std::uint64_t SourceText::offsetOf(std::uint32_t line, std::uint32_t byteColumn) const {
  line = std::max<std::uint32_t>(line, 1);
  if (line > lineCount() || !keep_) return bytes_.size();
  const std::string_view content = *this->line(line);
  const std::uint64_t bytes = byteColumn == 0 ? 0 : byteColumn - 1;
  return bytesLineStart(line) + std::min<std::uint64_t>(bytes, content.size());
}

}  // namespace vornix
