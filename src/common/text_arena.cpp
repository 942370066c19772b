#include "common/text_arena.h"

#include <algorithm>
#include <cstring>

namespace vornix {

std::string_view TextArena::store(std::string_view text) {
  if (text.empty()) return {};
  if (text.size() > room_) {
    const std::size_t size = std::max(kBlock, text.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    char* block = blocks_.back().get();
    if (text.size() >= kBlock) {
      // A long text takes its block alone; the current block stays open.
      std::memcpy(block, text.data(), text.size());
      return {block, text.size()};
    }
    free_ = block;
    room_ = size;
  }
  char* at = free_;
  std::memcpy(at, text.data(), text.size());
  free_ += text.size();
  room_ -= text.size();
  return {at, text.size()};
}

}  // namespace vornix
