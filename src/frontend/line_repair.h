#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vornix {

// One change the recovering parse makes to the token stream of a program: the tokens that start
// in [start, dropEnd) are left out, and the `injectedCount` token codes of `injected` are read
// in their place, each at `start` with no length. A skipped line drops its tokens up to its
// line feed; a missing header is injected before a line and drops nothing.
struct LineRepair {
  std::uint32_t start = 0;
  std::uint32_t dropEnd = 0;
  std::array<int, 3> injected{};
  std::uint8_t injectedCount = 0;
};

// How one parse reads its program: exactly as written (the default), or, recovering, with the
// repairs applied to its tokens and a "Logical Conditions:" header without "File Draw" ending
// with its line.
struct ParseMode {
  bool recovering = false;
  std::span<const LineRepair> repairs;
  // Above 0 (and not recovering, and the text can be read ahead): the text is scanned on a
  // thread of its own ahead of the parse, which takes its tokens in blocks of this many.
  std::size_t scanAheadBlockTokens = 0;
};

}  // namespace vornix
