#pragma once

#include <algorithm>
#include <optional>
#include <string>

#include "common/file_system.h"

namespace vornix {

// A file read as a pipe delivers it: the bytes in pieces of at most `piece` bytes, then, when
// `fails`, a read error instead of the end.
class FakeInputFile : public InputFile {
 public:
  explicit FakeInputFile(std::string bytes, std::size_t piece = 1 << 20, bool fails = false)
      : bytes_(std::move(bytes)), piece_(piece), fails_(fails) {}

  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    const std::size_t got = std::min({size, piece_, bytes_.size() - position_});
    if (got == 0 && size > 0 && fails_) return std::nullopt;
    std::copy_n(bytes_.data() + position_, got, buffer);
    position_ += got;
    return got;
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t piece_;
  bool fails_;
};

}  // namespace vornix
