#pragma once

#include <algorithm>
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
    if (full()) addChunk();
    put(value);
  }

  // Appends every record of `later`, which is left empty, and takes over its chunks as they are
  // read out (the last one it had kept for the next append): joining a table filled elsewhere
  // (on another thread, say) needs about one chunk more than the two hold, not a second copy.
  void append(ChunkedVector&& later) {
    for (std::size_t chunk = 0; chunk < later.chunks_.size(); ++chunk) {
      const std::size_t end = std::min(later.size_, (chunk + 1) << kShift);
      for (std::size_t at = chunk << kShift; at < end; ++at) {
        if (full()) addChunk();
        put(later.chunks_[chunk][at & kMask]);
      }
      spare_.push_back(std::move(later.chunks_[chunk]));
    }
    later.chunks_.clear();
    later.size_ = 0;
    if (spare_.size() > 1) spare_.resize(1);
  }

  // Drops everything from `count` on; the chunks stay for later appends.
  void truncate(std::size_t count) {
    if (count < size_) size_ = count;
  }

 private:
  // True when the next record needs a chunk that is not there yet.
  bool full() const { return (size_ & kMask) == 0 && (size_ >> kShift) == chunks_.size(); }
  void addChunk() {
    if (spare_.empty()) {
      chunks_.push_back(std::make_unique_for_overwrite<T[]>(kPerChunk));
      return;
    }
    chunks_.push_back(std::move(spare_.back()));
    spare_.pop_back();
  }
  void put(const T& value) {
    chunks_[size_ >> kShift][size_ & kMask] = value;
    ++size_;
  }

  std::vector<std::unique_ptr<T[]>> chunks_;
  std::vector<std::unique_ptr<T[]>> spare_;  // emptied by append, for the chunks to come
  std::size_t size_ = 0;
};

}  // namespace vornix
