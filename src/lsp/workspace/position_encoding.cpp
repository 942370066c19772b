/*
 * Converts between byte lengths and protocol column counts through SourceText, whose columns start
 * at 1, so a count goes in one higher and the result comes out one lower.
 */
#include "lsp/workspace/position_encoding.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/source_text.h"

namespace vornix {
namespace {

ColumnUnit unitOf(PositionEncoding encoding) {
  return encoding == PositionEncoding::Utf8 ? ColumnUnit::Byte : ColumnUnit::Utf16;
}

// The clamp keeps the added one from wrapping to column 0: a count of 0 gives 1, and anything from
// 4294967294 up gives 4294967295.
std::uint32_t columnNumber(std::size_t count) {
  constexpr std::size_t kLast = std::numeric_limits<std::uint32_t>::max() - 1;
  return static_cast<std::uint32_t>(std::min(count, kLast) + 1);
}

}  // namespace

std::string_view encodingName(PositionEncoding encoding) {
  return encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16";
}

std::size_t unitCount(std::string_view line, PositionEncoding encoding) {
  return SourceText::columnInLine(line, columnNumber(line.size()), unitOf(encoding)) - 1;
}

std::size_t bytesForUnits(std::string_view line, std::size_t units, PositionEncoding encoding) {
  return SourceText::byteColumnInLine(line, columnNumber(units), unitOf(encoding)) - 1;
}

}  // namespace vornix
