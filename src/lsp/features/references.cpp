#include "lsp/features/references.h"

#include <algorithm>

#include "lsp/features/symbol_lookup.h"

namespace vornix {
namespace {

std::vector<TextSpan> spansOf(const DocumentIndex& index, const SymbolAt& symbol,
                              bool includeDeclaration) {
  std::vector<TextSpan> spans;
  switch (symbol.kind) {
    case SymbolKind::Operation:
    case SymbolKind::Operand:
    case SymbolKind::GeneralizedCall:
      for (const SymbolUse* use : usesOf(index, symbol.kind, symbol.name)) {
        spans.push_back(use->span);
      }
      if (symbol.kind == SymbolKind::Operation && includeDeclaration) {
        for (const IndexedElement* definition : definitionsOf(index, symbol.kind, symbol.name)) {
          spans.push_back(definition->nameSpan);
        }
      }
      break;
    case SymbolKind::Instruction:
    case SymbolKind::Condition:
      if (includeDeclaration) spans.push_back(symbol.span);
      break;
  }
  return spans;
}

}  // namespace

std::optional<std::vector<Location>> referencesAt(const OpenDocument& document, std::size_t offset,
                                                  PositionEncoding encoding,
                                                  bool includeDeclaration) {
  std::optional<SymbolAt> symbol = symbolAt(document.index, offset);
  if (!symbol) return std::nullopt;
  std::vector<TextSpan> spans = spansOf(document.index, *symbol, includeDeclaration);
  std::sort(spans.begin(), spans.end(),
            [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
  std::vector<Location> locations;
  for (const TextSpan& span : spans) {
    locations.push_back(locationOf(document.uri, document.text, span, encoding));
  }
  return locations;
}

}  // namespace vornix
