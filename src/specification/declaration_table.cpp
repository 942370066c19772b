#include "specification/declaration_table.h"

#include "common/text.h"
#include "driver/error.h"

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

const ElementDeclaration* DeclarationTable::constantDeclaration(const std::string& text,
                                                                ElementKind kind) {
  std::string key = intToText(static_cast<std::int32_t>(kind)) + "-" + text;
  auto [it, inserted] = constants_.try_emplace(key);
  if (inserted) it->second = std::make_unique<ElementDeclaration>(text, kind, std::string());
  return it->second.get();
}

}  // namespace vornix
