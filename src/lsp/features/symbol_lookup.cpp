#include "lsp/features/symbol_lookup.h"

namespace vornix {

std::optional<SymbolAt> symbolAt(const DocumentIndex& index, std::size_t offset) {
  for (const SymbolUse& use : index.uses) {
    if (use.span.contains(offset)) return SymbolAt{use.kind, use.name, use.span};
  }
  for (const IndexedBlock& block : index.blocks) {
    if (!block.span.contains(offset)) continue;
    for (const IndexedElement& element : block.elements) {
      if (element.nameSpan.contains(offset)) {
        return SymbolAt{block.kind, element.lowerName, element.nameSpan};
      }
    }
  }
  return std::nullopt;
}

std::vector<const IndexedElement*> definitionsOf(const DocumentIndex& index, SymbolKind kind,
                                                 std::string_view name) {
  std::vector<const IndexedElement*> definitions;
  for (const IndexedBlock& block : index.blocks) {
    if (block.kind != kind) continue;
    for (const IndexedElement& element : block.elements) {
      if (element.lowerName == name) definitions.push_back(&element);
    }
  }
  return definitions;
}

std::vector<const SymbolUse*> usesOf(const DocumentIndex& index, SymbolKind kind,
                                     std::string_view name) {
  std::vector<const SymbolUse*> uses;
  for (const SymbolUse& use : index.uses) {
    if (use.kind == kind && use.name == name) uses.push_back(&use);
  }
  return uses;
}

}  // namespace vornix
