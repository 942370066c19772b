#include "lsp/workspace/position_encoding.h"

#include <algorithm>

namespace vornix {
namespace {

struct LeadByte {
  std::size_t length;       // bytes of the whole sequence; 0 for a byte that cannot lead
  unsigned char secondLow;  // the range allowed for the second byte
  unsigned char secondHigh;
};

// Overlong forms, surrogates and values past U+10FFFF are excluded through the range of the
// second byte, as in the decoding algorithm of the web platform.
LeadByte classify(unsigned char lead) {
  if (lead < 0x80) return {1, 0, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
  if (lead == 0xE0) return {3, 0xA0, 0xBF};
  if (lead == 0xED) return {3, 0x80, 0x9F};
  if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
  if (lead == 0xF0) return {4, 0x90, 0xBF};
  if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
  if (lead == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

bool isContinuation(unsigned char byte) {
  return byte >= 0x80 && byte <= 0xBF;
}

}  // namespace

std::string_view encodingName(PositionEncoding encoding) {
  return encoding == PositionEncoding::Utf8 ? "utf-8" : "utf-16";
}

CharacterSpan firstCharacter(std::string_view text) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  LeadByte lead = classify(byteAt(0));
  if (lead.length == 1) return {1, 1, true};
  if (lead.length == 0 || text.size() < 2 || byteAt(1) < lead.secondLow ||
      byteAt(1) > lead.secondHigh) {
    return {1, 1, false};
  }
  std::size_t length = 2;
  while (length < lead.length && length < text.size() && isContinuation(byteAt(length))) {
    ++length;
  }
  if (length < lead.length) return {length, 1, false};  // cut short: one replacement character
  return {length, lead.length == 4 ? std::size_t{2} : std::size_t{1}, true};
}

std::size_t unitCount(std::string_view text, PositionEncoding encoding) {
  if (encoding == PositionEncoding::Utf8) return text.size();
  std::size_t units = 0;
  while (!text.empty()) {
    CharacterSpan character = firstCharacter(text);
    units += character.utf16Units;
    text.remove_prefix(character.bytes);
  }
  return units;
}

std::size_t bytesForUnits(std::string_view text, std::size_t units, PositionEncoding encoding) {
  if (encoding == PositionEncoding::Utf8) return std::min(units, text.size());
  std::size_t bytes = 0;
  while (bytes < text.size()) {
    CharacterSpan character = firstCharacter(text.substr(bytes));
    if (character.utf16Units > units) break;
    units -= character.utf16Units;
    bytes += character.bytes;
  }
  return bytes;
}

}  // namespace vornix
