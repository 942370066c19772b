#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lsp/features/location.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

// The protocol's kinds of symbol that the outline uses, with their numbers.
enum class DocumentSymbolKind { Namespace = 3, Function = 12, Boolean = 17, Event = 24 };

// A block (with its elements as children) or one of its elements (with the text after its
// name as detail).
struct DocumentSymbol {
  std::string name;
  std::optional<std::string> detail;
  DocumentSymbolKind kind = DocumentSymbolKind::Namespace;
  Range range;
  Range selectionRange;
  std::optional<std::vector<DocumentSymbol>> children;
};

// A block, or an element naming its block as container.
struct SymbolInformation {
  std::string name;
  DocumentSymbolKind kind = DocumentSymbolKind::Namespace;
  std::optional<std::string> containerName;
  Location location;
};

// The outline: the three blocks with their micro-instructions, micro-operations and logical
// conditions, as a tree, or as a flat list naming each element's block for a client that
// cannot show a tree.
std::vector<DocumentSymbol> documentSymbolTree(const OpenDocument& document,
                                               PositionEncoding encoding);
std::vector<SymbolInformation> documentSymbolList(const OpenDocument& document,
                                                  PositionEncoding encoding);

}  // namespace vornix
