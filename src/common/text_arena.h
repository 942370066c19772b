#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace vornix {

// Storage for many short texts that live as long as the arena: each text is copied into the
// current 64 KB block (a longer text gets a block of its own), and nothing ever moves.
class TextArena {
 public:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  // A stable copy of `text`.
  std::string_view store(std::string_view text);

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t room_ = 0;
};

}  // namespace vornix
