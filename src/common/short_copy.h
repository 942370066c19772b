#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vornix {

// memcpy for the few bytes of a token or a trace prefix: up to 16 bytes by loads and stores of
// fixed size (they may overlap, and never touch a byte outside either range), longer ones by
// memcpy. A call of the library's memcpy costs more than the copy of such a text.
inline void copyShort(char* to, const char* from, std::size_t length) {
  const auto move = [&]<class Word>(Word, std::size_t at) {
    Word word;
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
  };
  if (length >= 8) {
    if (length > 16) {
      std::memcpy(to, from, length);
      return;
    }
    move(std::uint64_t{}, 0);
    move(std::uint64_t{}, length - 8);
    return;
  }
  if (length >= 4) {
    move(std::uint32_t{}, 0);
    move(std::uint32_t{}, length - 4);
    return;
  }
  if (length == 0) return;
  to[0] = from[0];
  to[length / 2] = from[length / 2];
  to[length - 1] = from[length - 1];
}

}  // namespace vornix
