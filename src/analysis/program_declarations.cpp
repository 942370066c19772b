#include "analysis/program_declarations.h"

#include <algorithm>
#include <cassert>

#include "specification/declaration_table.h"

namespace vornix {
namespace {

std::size_t constantSlot(ElementKind kind) {
  switch (kind) {
    case ElementKind::DecimalConstant:
      return 0;
    case ElementKind::HexConstant:
      return 1;
    default:
      return 2;
  }
}

}  // namespace

void ProgramDeclarations::bind(const DeclarationTable& table, SymbolTable& symbols) {
  std::vector<const ElementDeclaration*> declarations;
  declarations.reserve(table.size());
  for (const auto& [key, declaration] : table.entries()) declarations.push_back(declaration.get());
  std::sort(declarations.begin(), declarations.end(), DeclarationOrder());
  std::vector<std::pair<Symbol, DeclarationId>> named;
  for (const ElementDeclaration* declaration : declarations) {
    const Symbol name = symbols.intern(declaration->name);
    named.emplace_back(name, records_.append({name, declaration->width, declaration->kind}));
  }
  zero_ = symbols.intern("0", TextGroup::Constants);
  one_ = symbols.intern("1", TextGroup::Constants);
  byEntry_.assign(symbols.entryCount(), none<DeclarationId>());
  for (const auto& [name, id] : named) {
    if (name.isNumbered()) {
      numbered_.set(name, static_cast<std::uint32_t>(id));
    } else {
      byEntry_[name.index()] = id;
    }
  }
}

DeclarationId ProgramDeclarations::find(Symbol name) const {
  if (name.isNumbered()) {
    if (numbered_.size() == 0) return none<DeclarationId>();
    auto found = numbered_.find(name);
    return found ? static_cast<DeclarationId>(*found) : none<DeclarationId>();
  }
  return name.index() < byEntry_.size() ? byEntry_[name.index()] : none<DeclarationId>();
}

DeclarationId ProgramDeclarations::constant(Symbol text, ElementKind kind,
                                            const SymbolTable& symbols) {
  assert(!text.isNumbered());
  if (text.index() >= constants_.size()) {
    constants_.resize(
        std::max<std::size_t>(2 * constants_.size(), text.index() + 1),
        ConstantIds{none<DeclarationId>(), none<DeclarationId>(), none<DeclarationId>()});
  }
  DeclarationId& id = constants_[text.index()][constantSlot(kind)];
  if (id == none<DeclarationId>()) {
    const std::size_t length = symbols.text(text).view().size();
    id = records_.append({text, constantWidth(length, kind), kind});
  }
  return id;
}

}  // namespace vornix
