#include "driver/arguments.h"

#include <string_view>

#include "common/text.h"

namespace vornix {

std::string programBaseName(const std::string& argument) {
  std::size_t slash = argument.rfind('/');
  std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return argument.substr(0, start) + nthToken(std::string_view(argument).substr(start), ".", 0);
}

std::string specificationFileName(const std::string& argument) {
  return lowerCopy(nthToken(argument, ".", 0) + ".spec");
}

}  // namespace vornix
