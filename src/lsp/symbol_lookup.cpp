#include "lsp/symbol_lookup.h"

#include "common/text.h"

namespace vornix {
namespace {

SymbolAt::Kind kindOfUse(UseKind kind) {
  switch (kind) {
    case UseKind::MicroOperation:
      return SymbolAt::Kind::MicroOperation;
    case UseKind::Operand:
      return SymbolAt::Kind::Operand;
    case UseKind::GeneralizedCall:
      return SymbolAt::Kind::GeneralizedCall;
  }
  return SymbolAt::Kind::Nothing;
}

SymbolAt::Kind kindOfElement(BlockKind block) {
  switch (block) {
    case BlockKind::Instructions:
      return SymbolAt::Kind::Instruction;
    case BlockKind::Operations:
      return SymbolAt::Kind::MicroOperation;
    case BlockKind::Conditions:
      return SymbolAt::Kind::Condition;
  }
  return SymbolAt::Kind::Nothing;
}

}  // namespace

SymbolAt symbolAt(const DocumentIndex& index, std::size_t offset) {
  for (const SymbolUse& use : index.uses) {
    if (use.span.contains(offset)) return {kindOfUse(use.kind), use.name, use.span};
  }
  for (const IndexedBlock& block : index.blocks) {
    if (!block.span.contains(offset)) continue;
    for (const IndexedElement& element : block.elements) {
      if (element.nameSpan.contains(offset)) {
        return {kindOfElement(block.kind), lowerCopy(element.name), element.nameSpan};
      }
    }
  }
  return {};
}

std::vector<const IndexedElement*> operationDefinitions(const DocumentIndex& index,
                                                        const std::string& name) {
  std::vector<const IndexedElement*> definitions;
  for (const IndexedBlock& block : index.blocks) {
    if (block.kind != BlockKind::Operations) continue;
    for (const IndexedElement& element : block.elements) {
      if (lowerCopy(element.name) == name) definitions.push_back(&element);
    }
  }
  return definitions;
}

std::vector<const SymbolUse*> usesOf(const DocumentIndex& index, UseKind kind,
                                     const std::string& name) {
  std::vector<const SymbolUse*> uses;
  for (const SymbolUse& use : index.uses) {
    if (use.kind == kind && use.name == name) uses.push_back(&use);
  }
  return uses;
}

}  // namespace vornix
