#include "specification/constant_table.h"

namespace vornix {

const ElementDeclaration* ConstantTable::constantDeclaration(const std::string& text,
                                                             ElementKind kind) {
  auto [it, inserted] = entries_.try_emplace({kind, text});
  if (inserted) it->second = std::make_unique<ElementDeclaration>(text, kind, std::string());
  return it->second.get();
}

}  // namespace vornix
