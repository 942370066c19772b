#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vornix {

// One token as a scan that runs ahead of its parse leaves it, in 16 bytes: every one of them
// crosses to the parse's core.
struct ScannedToken {
  // kConstant: a pending value entered as a constant.
  enum Flag : std::uint8_t { kBadCharacter = 1, kPending = 2, kLast = 4, kConstant = 8 };
  // traceBytes of a token whose trace is longer: its end is the block's next long trace end.
  static constexpr std::uint8_t kLongTrace = 255;
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  // The bits of the symbol, or with kPending where its text starts in the deferred texts (it
  // has the token's length).
  std::uint32_t value = 0;
  std::uint16_t code = 0;
  std::uint8_t flags = 0;       // kLast: the end, a bad character or a failure; nothing follows
  std::uint8_t traceBytes = 0;  // of the trace, written while this token was scanned
};
static_assert(sizeof(ScannedToken) == 16);

// Offsets in the deferred texts are kept in 32 bits: a scan stops deferring at this size.
constexpr std::size_t kDeferredTextsLimit = std::size_t{1} << 31;

// Where Scanner::scanRun writes the tokens it reads.
struct TokenRun {
  ScannedToken* tokens = nullptr;  // room for `room` of them
  std::size_t room = 0;
  // Where the trace stands after each token of kLongTrace, appended in order.
  std::vector<std::size_t>* longTraceEnds = nullptr;
};

}  // namespace vornix
