#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace vornix {

// The kinds of declarations: the specification's elements and the program's constants.
enum class ElementKind : std::int32_t {
  Signal = 0,
  InputPort = 1,
  OutputPort = 2,
  FunctionParameter = 3,
  DecimalConstant = 4,
  Variable = 5,
  HexConstant = 7,
  BinaryConstant = 10,
};

bool isConstantKind(ElementKind kind);

// The width of a constant whose text has `textLength` characters: 1 for a decimal constant,
// 4 bits a digit for a hexadecimal one, the characters between the quotes for a binary one,
// 0 for any other kind. Widths beyond 32 bits saturate at the largest one.
std::int32_t constantWidth(std::size_t textLength, ElementKind kind);

// One declared element or function parameter of the specification.
struct ElementDeclaration {
  ElementDeclaration(std::string name, std::int32_t width, std::int32_t size, ElementKind kind);

  std::string name;
  std::int32_t width = 0;
  std::int32_t size = 0;
  ElementKind kind = ElementKind::Signal;
  // Creation order of records in the process; stands for object identity wherever
  // declarations are ordered by identity.
  std::uint64_t sequence = 0;
};

// Orders declarations by creation, the stable stand-in for identity order.
struct DeclarationOrder {
  bool operator()(const ElementDeclaration* a, const ElementDeclaration* b) const {
    return a->sequence < b->sequence;
  }
};

}  // namespace vornix
