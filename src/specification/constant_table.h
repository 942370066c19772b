#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "specification/element_declaration.h"

namespace vornix {

// The constants of one micro-program, one record per kind and text. Kept apart from the
// declarations, so that a declared name can never capture a constant.
class ConstantTable {
 public:
  // The record of a constant, created on first use.
  const ElementDeclaration* constantDeclaration(const std::string& text, ElementKind kind);

  std::size_t size() const { return entries_.size(); }

 private:
  std::map<std::pair<ElementKind, std::string>, std::unique_ptr<ElementDeclaration>> entries_;
};

}  // namespace vornix
