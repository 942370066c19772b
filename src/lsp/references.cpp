#include "lsp/references.h"

#include <algorithm>
#include <vector>

#include "lsp/protocol_types.h"
#include "lsp/symbol_lookup.h"

namespace vornix {
namespace {

std::vector<TextSpan> useSpans(const DocumentIndex& index, UseKind kind, const std::string& name) {
  std::vector<TextSpan> spans;
  for (const SymbolUse* use : usesOf(index, kind, name)) spans.push_back(use->span);
  return spans;
}

std::vector<TextSpan> spansOf(const DocumentIndex& index, const SymbolAt& symbol,
                              bool includeDeclaration) {
  switch (symbol.kind) {
    case SymbolAt::Kind::MicroOperation: {
      std::vector<TextSpan> spans = useSpans(index, UseKind::MicroOperation, symbol.name);
      if (includeDeclaration) {
        for (const IndexedElement* definition : operationDefinitions(index, symbol.name)) {
          spans.push_back(definition->nameSpan);
        }
      }
      return spans;
    }
    case SymbolAt::Kind::Operand:
      return useSpans(index, UseKind::Operand, symbol.name);
    case SymbolAt::Kind::GeneralizedCall:
      return useSpans(index, UseKind::GeneralizedCall, symbol.name);
    case SymbolAt::Kind::Instruction:
    case SymbolAt::Kind::Condition:
      if (includeDeclaration) return {symbol.span};
      return {};
    case SymbolAt::Kind::Nothing:
      break;
  }
  return {};
}

}  // namespace

nlohmann::json referencesAt(const OpenDocument& document, std::size_t offset,
                            PositionEncoding encoding, bool includeDeclaration) {
  SymbolAt symbol = symbolAt(document.index, offset);
  if (symbol.kind == SymbolAt::Kind::Nothing) return nullptr;
  std::vector<TextSpan> spans = spansOf(document.index, symbol, includeDeclaration);
  std::sort(spans.begin(), spans.end(),
            [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
  nlohmann::json locations = nlohmann::json::array();
  for (const TextSpan& span : spans) {
    locations.push_back(locationToJson(document.uri, document.text, span, encoding));
  }
  return locations;
}

}  // namespace vornix
