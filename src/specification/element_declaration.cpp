#include "specification/element_declaration.h"

#include <atomic>

namespace vornix {
namespace {

std::uint64_t nextSequence() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

std::int32_t constantWidth(const std::string& text, ElementKind kind) {
  switch (kind) {
    case ElementKind::DecimalConstant:
      return 1;
    case ElementKind::HexConstant:
      return static_cast<std::int32_t>(4 * text.size());
    case ElementKind::BinaryConstant:
      return static_cast<std::int32_t>(text.size()) - 2;
    default:
      return 0;
  }
}

}  // namespace

bool isConstantKind(ElementKind kind) {
  return kind == ElementKind::DecimalConstant || kind == ElementKind::HexConstant ||
         kind == ElementKind::BinaryConstant;
}

ElementDeclaration::ElementDeclaration(std::string name, std::int32_t width, std::int32_t size,
                                       ElementKind kind)
    : name(std::move(name)), width(width), size(size), kind(kind), sequence(nextSequence()) {}

ElementDeclaration::ElementDeclaration(std::string text, ElementKind kind, std::string extraText)
    : name(std::move(text)),
      width(constantWidth(name, kind)),
      size(0),
      kind(kind),
      text(std::move(extraText)),
      sequence(nextSequence()) {}

}  // namespace vornix
