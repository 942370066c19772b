/*
 * Renders the document's index as an outline, either nested or flat. Both forms walk the blocks
 * and their elements in index order and share the same titles and kind mapping, so they agree on
 * names and sequence. An element takes its symbol kind from the block that holds it; only the tree
 * carries the detail text and a separate range for the name.
 */
#include "lsp/features/document_symbols.h"

#include <string>
#include <string_view>

namespace vornix {
namespace {

// Operands and generalized calls title no block, so they give an empty string. The results are
// literals, so the pointers stay valid.
const char* blockName(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Instruction:
      return "Micro Instructions";
    case SymbolKind::Operation:
      return "Micro Operations";
    case SymbolKind::Condition:
      return "Logical Conditions";
    case SymbolKind::Operand:
    case SymbolKind::GeneralizedCall:
      break;
  }
  return "";
}

DocumentSymbolKind elementSymbolKind(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Instruction:
      return DocumentSymbolKind::Event;
    case SymbolKind::Condition:
      return DocumentSymbolKind::Boolean;
    case SymbolKind::Operation:
    case SymbolKind::Operand:
    case SymbolKind::GeneralizedCall:
      break;
  }
  return DocumentSymbolKind::Function;
}

// What follows the element's name: "= y1 y2", "mar := pc", "zf".
std::string detailOf(const OpenDocument& document, const IndexedElement& element) {
  std::string_view text = document.text.text();
  // Capping the begin at the element's end keeps the length below from wrapping if the name's span
  // reaches further.
  std::size_t begin = std::min(element.nameSpan.end, element.span.end);
  std::string_view rest = text.substr(begin, element.span.end - begin);
  // Colons are stripped only from the front: " : mar := pc" becomes "mar := pc", because the loop
  // stops at the "m" and leaves the ":=" alone.
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == ':')) {
    rest.remove_prefix(1);
  }
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r' ||
                           rest.back() == '\n')) {
    rest.remove_suffix(1);
  }
  return std::string(rest);
}

}  // namespace

std::vector<DocumentSymbol> documentSymbolTree(const OpenDocument& document,
                                               PositionEncoding encoding) {
  std::vector<DocumentSymbol> blocks;
  for (const IndexedBlock& block : document.index.blocks) {
    std::vector<DocumentSymbol> children;
    for (const IndexedElement& element : block.elements) {
      // The protocol requires the selection range to lie within the full range, so the element's
      // span must enclose its name's span. Absent children mark a leaf, whereas a block without
      // elements still gets an empty list.
      children.push_back({element.name, detailOf(document, element), elementSymbolKind(block.kind),
                          rangeOf(document.text, element.span, encoding),
                          rangeOf(document.text, element.nameSpan, encoding), std::nullopt});
    }
    blocks.push_back({blockName(block.kind), std::nullopt, DocumentSymbolKind::Namespace,
                      rangeOf(document.text, block.span, encoding),
                      rangeOf(document.text, block.headerSpan, encoding), std::move(children)});
  }
  return blocks;
}

std::vector<SymbolInformation> documentSymbolList(const OpenDocument& document,
                                                  PositionEncoding encoding) {
  std::vector<SymbolInformation> symbols;
  for (const IndexedBlock& block : document.index.blocks) {
    // The block's own entry comes before its elements and has no container.
    symbols.push_back({blockName(block.kind), DocumentSymbolKind::Namespace, std::nullopt,
                       locationOf(document.uri, document.text, block.span, encoding)});
    for (const IndexedElement& element : block.elements) {
      symbols.push_back({element.name, elementSymbolKind(block.kind), blockName(block.kind),
                         locationOf(document.uri, document.text, element.span, encoding)});
    }
  }
  return symbols;
}

}  // namespace vornix
