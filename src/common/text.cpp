#include "common/text.h"

namespace vornix {

std::string nthToken(std::string_view text, std::string_view separators, std::size_t index) {
  std::size_t pos = 0;
  for (std::size_t run = 0;; ++run) {
    pos = text.find_first_not_of(separators, pos);
    if (pos == std::string_view::npos) return {};
    std::size_t end = text.find_first_of(separators, pos);
    if (end == std::string_view::npos) end = text.size();
    if (run == index) return std::string(text.substr(pos, end - pos));
    pos = end;
  }
}

void toLowerInPlace(std::string& text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
}

std::string lowerCopy(std::string_view text) {
  std::string copy(text);
  toLowerInPlace(copy);
  return copy;
}

std::string withTrailingSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace vornix
