#include "specification/declaration_table.h"

#include "common/error.h"

namespace vornix {

void DeclarationTable::addDeclaration(std::unique_ptr<ElementDeclaration> record) {
  std::string key = record->name;
  auto [it, inserted] = entries_.try_emplace(key);
  if (!inserted) throw Error("element '" + key + "' was already declared");
  it->second = std::move(record);
}

void DeclarationTable::setDeclaration(std::unique_ptr<ElementDeclaration> record) {
  std::string key = record->name;
  entries_[key] = std::move(record);
}

const ElementDeclaration* DeclarationTable::findDeclaration(const std::string& key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second.get();
}

}  // namespace vornix
