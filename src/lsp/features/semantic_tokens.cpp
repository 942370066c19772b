#include "lsp/features/semantic_tokens.h"

#include <algorithm>

namespace vornix {
namespace {

struct MarkedSpan {
  TextSpan span;
  SemanticTokenType type;
};

SemanticTokenType elementType(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Instruction:
      return SemanticTokenType::Event;
    case SymbolKind::Operation:
      return SemanticTokenType::Function;
    case SymbolKind::Condition:
      return SemanticTokenType::EnumMember;
    case SymbolKind::Operand:
      return SemanticTokenType::Variable;
    case SymbolKind::GeneralizedCall:
      return SemanticTokenType::Macro;
  }
  return SemanticTokenType::Variable;
}

std::vector<MarkedSpan> markedSpans(const DocumentIndex& index) {
  std::vector<MarkedSpan> spans;
  for (const IndexedBlock& block : index.blocks) {
    spans.push_back({block.headerSpan, SemanticTokenType::Keyword});
    for (const IndexedElement& element : block.elements) {
      spans.push_back({element.nameSpan, elementType(block.kind)});
    }
  }
  for (const SymbolUse& use : index.uses) spans.push_back({use.span, elementType(use.kind)});
  std::sort(spans.begin(), spans.end(),
            [](const MarkedSpan& a, const MarkedSpan& b) { return a.span.begin < b.span.begin; });
  return spans;
}

}  // namespace

const std::vector<std::string_view>& semanticTokenLegend() {
  static const std::vector<std::string_view> kLegend = {"keyword",    "event",    "function",
                                                        "enumMember", "variable", "macro"};
  return kLegend;
}

std::vector<SemanticToken> semanticTokensOf(const OpenDocument& document,
                                            PositionEncoding encoding) {
  std::vector<SemanticToken> tokens;
  std::size_t covered = 0;  // tokens may not overlap
  for (const MarkedSpan& marked : markedSpans(document.index)) {
    if (marked.span.end <= marked.span.begin || marked.span.begin < covered) continue;
    const Position start = document.text.positionAt(marked.span.begin, encoding);
    const Position end = document.text.positionAt(marked.span.end, encoding);
    if (end.line != start.line) continue;
    tokens.push_back({start.line, start.character, end.character - start.character, marked.type});
    covered = marked.span.end;
  }
  return tokens;
}

}  // namespace vornix
