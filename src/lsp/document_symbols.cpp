#include "lsp/document_symbols.h"

#include <string>
#include <string_view>

#include "lsp/protocol_types.h"

namespace vornix {
namespace {

// Symbol kinds of the protocol.
constexpr int kNamespaceSymbol = 3;
constexpr int kFunctionSymbol = 12;
constexpr int kBooleanSymbol = 17;
constexpr int kEventSymbol = 24;

const char* blockName(BlockKind kind) {
  switch (kind) {
    case BlockKind::Instructions:
      return "Micro Instructions";
    case BlockKind::Operations:
      return "Micro Operations";
    case BlockKind::Conditions:
      return "Logical Conditions";
  }
  return "";
}

int elementSymbolKind(BlockKind kind) {
  switch (kind) {
    case BlockKind::Instructions:
      return kEventSymbol;
    case BlockKind::Operations:
      return kFunctionSymbol;
    case BlockKind::Conditions:
      return kBooleanSymbol;
  }
  return kFunctionSymbol;
}

// What follows the element's name: "= y1 y2", "mar := pc", "zf".
std::string detailOf(const OpenDocument& document, const IndexedElement& element) {
  std::string_view text = document.text.text();
  std::size_t begin = std::min(element.nameSpan.end, element.span.end);
  std::string_view rest = text.substr(begin, element.span.end - begin);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == ':')) {
    rest.remove_prefix(1);
  }
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r' ||
                           rest.back() == '\n')) {
    rest.remove_suffix(1);
  }
  return std::string(rest);
}

nlohmann::json symbolTree(const OpenDocument& document, PositionEncoding encoding) {
  nlohmann::json blocks = nlohmann::json::array();
  for (const IndexedBlock& block : document.index.blocks) {
    nlohmann::json children = nlohmann::json::array();
    for (const IndexedElement& element : block.elements) {
      children.push_back(
          {{"name", element.name},
           {"detail", detailOf(document, element)},
           {"kind", elementSymbolKind(block.kind)},
           {"range", rangeToJson(document.text, element.span, encoding)},
           {"selectionRange", rangeToJson(document.text, element.nameSpan, encoding)}});
    }
    blocks.push_back({{"name", blockName(block.kind)},
                      {"kind", kNamespaceSymbol},
                      {"range", rangeToJson(document.text, block.span, encoding)},
                      {"selectionRange", rangeToJson(document.text, block.headerSpan, encoding)},
                      {"children", children}});
  }
  return blocks;
}

nlohmann::json symbolList(const OpenDocument& document, PositionEncoding encoding) {
  nlohmann::json symbols = nlohmann::json::array();
  for (const IndexedBlock& block : document.index.blocks) {
    symbols.push_back(
        {{"name", blockName(block.kind)},
         {"kind", kNamespaceSymbol},
         {"location", locationToJson(document.uri, document.text, block.span, encoding)}});
    for (const IndexedElement& element : block.elements) {
      symbols.push_back(
          {{"name", element.name},
           {"kind", elementSymbolKind(block.kind)},
           {"containerName", blockName(block.kind)},
           {"location", locationToJson(document.uri, document.text, element.span, encoding)}});
    }
  }
  return symbols;
}

}  // namespace

nlohmann::json documentSymbols(const OpenDocument& document, PositionEncoding encoding,
                               bool hierarchical) {
  return hierarchical ? symbolTree(document, encoding) : symbolList(document, encoding);
}

}  // namespace vornix
