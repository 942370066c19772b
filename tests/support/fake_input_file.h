#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "common/file_system.h"

namespace vornix {

// A file read as a pipe delivers it: the bytes in pieces of at most `piece` bytes, then, when
// `fails`, a read error instead of the end. With `regular` it tells its size, as a regular file
// does.
class FakeInputFile : public InputFile {
 public:
  explicit FakeInputFile(std::string bytes, std::size_t piece = 1 << 20, bool fails = false,
                         bool regular = false)
      : bytes_(std::move(bytes)), piece_(piece), fails_(fails), regular_(regular) {}

  std::optional<std::size_t> read(char* buffer, std::size_t size) override {
    const std::size_t got = std::min({size, piece_, bytes_.size() - position_});
    if (got == 0 && size > 0 && fails_) return std::nullopt;
    std::copy_n(bytes_.data() + position_, got, buffer);
    position_ += got;
    return got;
  }
  std::optional<std::uint64_t> regularSize() const override {
    if (!regular_) return std::nullopt;
    return bytes_.size();
  }
  // How many bytes were read so far.
  std::size_t delivered() const { return position_; }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
  std::size_t piece_;
  bool fails_;
  bool regular_;
};

}  // namespace vornix
