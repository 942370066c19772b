#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace vornix {

// The lower-cased texts of the values a scan defers to its parse, one after another. Room is
// made ahead for as many bytes as a run of tokens may write, so that the run writes them
// without a check each; nothing is cleared or filled that is not written.
class DeferredTexts {
 public:
  std::size_t size() const { return size_; }
  const char* data() const { return bytes_.get(); }
  std::string_view view(std::size_t at, std::size_t length) const {
    return std::string_view(bytes_.get() + at, length);
  }
  void clear() { size_ = 0; }

  // Where the next bytes go, with room for `more` of them; advance() keeps those written.
  char* room(std::size_t more) {
    if (capacity_ - size_ < more) grow(more);
    return bytes_.get() + size_;
  }
  void advance(std::size_t count) { size_ += count; }

 private:
  void grow(std::size_t more);

  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace vornix
