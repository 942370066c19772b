#include "common/utf8.h"

namespace vornix {
namespace {

struct LeadByte {
  std::uint32_t length;     // bytes of the whole sequence; 0 for a byte that cannot lead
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

Utf8Character firstUtf8Character(std::string_view text) {
  constexpr Utf8Character kReplaced{1, 1, false};
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const LeadByte lead = classify(byteAt(0));
  if (lead.length == 1) return {1, 1, true};
  if (lead.length == 0 || text.size() < lead.length) return kReplaced;
  if (byteAt(1) < lead.secondLow || byteAt(1) > lead.secondHigh) return kReplaced;
  for (std::uint32_t i = 2; i < lead.length; ++i) {
    if (!isContinuation(byteAt(i))) return kReplaced;
  }
  return {lead.length, lead.length == 4 ? 2u : 1u, true};
}

}  // namespace vornix
