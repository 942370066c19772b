#include "report/json_writer.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cstring>

namespace vornix {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// The number of bytes of the well-formed UTF-8 sequence at `text[at]`, or 0 when it is
// ill-formed; `*prefix` is then the length of its longest well-formed prefix (at least 1 byte is
// dropped, or the whole prefix when a later byte breaks it).
std::size_t sequenceLength(std::string_view text, std::size_t at, std::size_t* prefix) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    *prefix = 0;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= text.size()) {
      *prefix = i;
      return 0;
    }
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (byte < low || byte > high) {
      *prefix = i;
      return 0;
    }
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

void appendEscaped(std::string& out, unsigned char c) {
  constexpr char kHex[] = "0123456789abcdef";
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  out += "\\u00";
  out += kHex[c >> 4];
  out += kHex[c & 0xF];
}

// The bytes a string literal holds as they are: printable ASCII other than the quote and the
// backslash.
constexpr std::array<bool, 256> plainBytes() {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}
constexpr std::array<bool, 256> kPlain = plainBytes();

// A short string or line written whole in a buffer of this size on the stack and appended at
// once, instead of a piece at a time.
constexpr std::size_t kPieceRoom = 256;

// Appends `text` as a JSON string literal, quotes included.
void appendJsonString(std::string& out, std::string_view text) {
  std::size_t plain = 0;
  while (plain < text.size() && kPlain[static_cast<unsigned char>(text[plain])]) ++plain;
  if (plain == text.size() && text.size() + 2 <= kPieceRoom) {
    char quoted[kPieceRoom];
    quoted[0] = '"';
    std::memcpy(quoted + 1, text.data(), text.size());
    quoted[text.size() + 1] = '"';
    out.append(quoted, text.size() + 2);
    return;
  }
  out += '"';
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t run = at;
    while (run < text.size() && kPlain[static_cast<unsigned char>(text[run])]) ++run;
    if (run != at) {
      out.append(text, at, run - at);
      at = run;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x80) {
      appendEscaped(out, c);
      ++at;
      continue;
    }
    std::size_t prefix = 0;
    const std::size_t length = sequenceLength(text, at, &prefix);
    if (length > 0) {
      out.append(text, at, length);
      at += length;
      continue;
    }
    // An ill-formed sequence: its well-formed prefix (or its lone bad lead byte) becomes one
    // replacement character, and the byte that broke it is read again.
    out += kReplacement;
    at += prefix == 0 ? 1 : prefix;
  }
  out += '"';
}

[[maybe_unused]] bool isPlain(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return kPlain[static_cast<unsigned char>(c)]; });
}

// A comma, a line end and the spaces of the deepest indentation appended from here: a line
// break costs one append.
constexpr std::size_t kIndentRoom = 256;
constexpr std::array<char, 2 + kIndentRoom> lineBreaks() {
  std::array<char, 2 + kIndentRoom> breaks{};
  breaks[0] = ',';
  breaks[1] = '\n';
  for (std::size_t at = 2; at < breaks.size(); ++at) breaks[at] = ' ';
  return breaks;
}
constexpr std::array<char, 2 + kIndentRoom> kLineBreaks = lineBreaks();

}  // namespace

void JsonWriter::key(std::string_view name) {
  // A key is one of the renderers' own names, which hold nothing to escape, and stands in an
  // open object: its line, from the comma before it to the colon after it, is one append.
  assert(isPlain(name) && level_ > 0 && !afterKey_);
  afterKey_ = true;
  const bool comma = nextItem();
  const auto indent = static_cast<std::size_t>(depth_ + level_) * 2;
  const std::size_t lead = indent + (comma ? 2 : 1);
  if (indent > kIndentRoom || lead + name.size() + 4 > kPieceRoom) {
    lineBreak(comma);
    text_ += '"';
    text_.append(name);
    text_.append("\": ", 3);
    return;
  }
  char line[kPieceRoom];
  std::memcpy(line, kLineBreaks.data() + (comma ? 0 : 1), lead);
  line[lead] = '"';
  std::memcpy(line + lead + 1, name.data(), name.size());
  std::memcpy(line + lead + 1 + name.size(), "\": ", 3);
  text_.append(line, lead + name.size() + 4);
}

void JsonWriter::value(std::string_view text) {
  beforeValue();
  appendJsonString(text_, text);
}

void JsonWriter::value(std::uint64_t number) {
  beforeValue();
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  text_.append(digits, end);
}

void JsonWriter::value(std::int64_t number) {
  beforeValue();
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
  text_.append(digits, end);
}

void JsonWriter::value(bool flag) {
  beforeValue();
  text_ += flag ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  text_ += "null";
}

void JsonWriter::beforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (level_ == 0) return;
  lineBreak(nextItem());
}

bool JsonWriter::nextItem() {
  const std::uint64_t bit = std::uint64_t{1} << level_;
  const bool comma = (hasItems_ & bit) != 0;
  hasItems_ |= bit;
  return comma;
}

void JsonWriter::open(char bracket) {
  beforeValue();
  text_ += bracket;
  ++level_;
  hasItems_ &= ~(std::uint64_t{1} << level_);
}

void JsonWriter::close(char bracket) {
  const bool hadItems = (hasItems_ & (std::uint64_t{1} << level_)) != 0;
  --level_;
  if (hadItems) lineBreak(false);
  text_ += bracket;
}

void JsonWriter::lineBreak(bool comma) {
  const auto indent = static_cast<std::size_t>(depth_ + level_) * 2;
  if (indent <= kIndentRoom) {
    text_.append(kLineBreaks.data() + (comma ? 0 : 1), indent + (comma ? 2 : 1));
    return;
  }
  text_ += comma ? ",\n" : "\n";
  text_.append(indent, ' ');
}

}  // namespace vornix
