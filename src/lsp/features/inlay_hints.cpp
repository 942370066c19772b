#include "lsp/features/inlay_hints.h"

namespace vornix {
namespace {

bool isWidthFinding(const Finding& finding) {
  return finding.rule == Rule::Width || finding.rule == Rule::WidthConstant;
}

// The elements a width finding of the last check belongs to.
std::vector<TextSpan> widthFindingSpans(const OpenDocument& document) {
  std::vector<TextSpan> spans;
  for (const Finding& finding : document.analysis.findings) {
    if (!isWidthFinding(finding)) continue;
    for (const IndexedBlock& block : document.index.blocks) {
      for (const IndexedElement& element : block.elements) {
        if (element.name == finding.element) spans.push_back(element.span);
      }
    }
  }
  return spans;
}

bool inside(const std::vector<TextSpan>& spans, TextSpan span) {
  for (const TextSpan& outer : spans) {
    if (outer.begin <= span.begin && span.end <= outer.end) return true;
  }
  return false;
}

}  // namespace

std::vector<InlayHint> inlayHintsOf(const OpenDocument& document, std::size_t begin,
                                    std::size_t end, bool allOperands, PositionEncoding encoding) {
  const std::vector<TextSpan> findings =
      allOperands ? std::vector<TextSpan>() : widthFindingSpans(document);
  std::vector<InlayHint> hints;
  for (const SymbolUse& use : document.index.uses) {
    if (use.kind != SymbolKind::Operand || use.width <= 0) continue;
    if (use.span.end < begin || use.span.begin > end) continue;
    if (!allOperands && !inside(findings, use.span)) continue;
    hints.push_back(
        {document.text.positionAt(use.span.end, encoding), ":" + std::to_string(use.width)});
  }
  return hints;
}

}  // namespace vornix
