#include "specification/element_declaration.h"

#include <atomic>

namespace vornix {
namespace {

std::uint64_t nextSequence() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

bool isConstantKind(ElementKind kind) {
  return kind == ElementKind::DecimalConstant || kind == ElementKind::HexConstant ||
         kind == ElementKind::BinaryConstant;
}

ElementDeclaration::ElementDeclaration(std::string name, std::int32_t width, std::int32_t size,
                                       ElementKind kind)
    : name(std::move(name)), width(width), size(size), kind(kind), sequence(nextSequence()) {}

}  // namespace vornix
