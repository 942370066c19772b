#include "specification/element_declaration.h"

#include <atomic>

namespace vornix {
namespace {

std::uint64_t nextSequence() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

constexpr std::size_t kWidestWidth = INT32_MAX;

std::int32_t saturated(std::size_t width) {
  return static_cast<std::int32_t>(width > kWidestWidth ? kWidestWidth : width);
}

}  // namespace

std::int32_t constantWidth(std::size_t textLength, ElementKind kind) {
  switch (kind) {
    case ElementKind::DecimalConstant:
      return 1;
    case ElementKind::HexConstant:
      return textLength > kWidestWidth / 4 ? INT32_MAX : saturated(4 * textLength);
    case ElementKind::BinaryConstant:  // the text carries its two quotes
      return textLength < 2 ? static_cast<std::int32_t>(textLength) - 2 : saturated(textLength - 2);
    default:
      return 0;
  }
}

bool isConstantKind(ElementKind kind) {
  return kind == ElementKind::DecimalConstant || kind == ElementKind::HexConstant ||
         kind == ElementKind::BinaryConstant;
}

ElementDeclaration::ElementDeclaration(std::string name, std::int32_t width, std::int32_t size,
                                       ElementKind kind)
    : name(std::move(name)), width(width), size(size), kind(kind), sequence(nextSequence()) {}

}  // namespace vornix
