#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace vornix {

// A growing sequence of plain records kept in fixed chunks of about 64 KB: appending never
// moves what is stored, and the memory held never exceeds what is used by more than one chunk
// (a doubling vector may hold twice its size, and three times while it moves).
template <typename T>
class ChunkedVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  static constexpr std::size_t kPerChunk = std::bit_floor(std::size_t{65536} / sizeof(T));
  static constexpr std::size_t kShift = std::countr_zero(kPerChunk);
  static constexpr std::size_t kMask = kPerChunk - 1;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // Checked against the size in Debug and sanitizer builds.
  T& operator[](std::size_t i) {
    assert(i < size_);
    return chunks_[i >> kShift][i & kMask];
  }
  const T& operator[](std::size_t i) const {
    assert(i < size_);
    return chunks_[i >> kShift][i & kMask];
  }
  T& back() { return (*this)[size_ - 1]; }

  void push_back(const T& value) {
    if ((size_ & kMask) == 0 && (size_ >> kShift) == chunks_.size()) {
      chunks_.push_back(std::make_unique_for_overwrite<T[]>(kPerChunk));
    }
    chunks_[size_ >> kShift][size_ & kMask] = value;
    ++size_;
  }

  // Drops everything from `count` on; the chunks stay for later appends.
  void truncate(std::size_t count) {
    if (count < size_) size_ = count;
  }

 private:
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace vornix
