#include "frontend/deferred_texts.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vornix {
namespace {

constexpr std::size_t kFirstRoom = std::size_t{1} << 16;

}  // namespace

void DeferredTexts::grow(std::size_t more) {
  const std::size_t capacity = std::max({2 * capacity_, size_ + more, kFirstRoom});
  auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
  if (size_ > 0) std::memcpy(bytes.get(), bytes_.get(), size_);
  bytes_ = std::move(bytes);
  capacity_ = capacity;
}

}  // namespace vornix
