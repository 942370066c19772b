#include "specification/document_text.h"

#include <algorithm>

#include "specification/document_shape.h"

namespace vornix {

std::vector<char> documentText(const std::string& bytes) {
  std::vector<char> text;
  text.reserve(std::min(bytes.size(), bytes.find('\0')) + 1 + kShapeTextPadding);
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
    if (bytes[i] != '\r') {
      text.push_back(bytes[i]);
      continue;
    }
    text.push_back('\n');
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  text.insert(text.end(), 1 + kShapeTextPadding, '\0');
  return text;
}

}  // namespace vornix
