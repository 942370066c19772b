#include "lsp/features/workspace_symbols.h"

#include "common/text.h"

namespace vornix {

std::vector<SymbolInformation> workspaceSymbols(const std::vector<const OpenDocument*>& documents,
                                                std::string_view query, PositionEncoding encoding) {
  const std::string wanted = lowerCopy(query);
  std::vector<SymbolInformation> found;
  for (const OpenDocument* document : documents) {
    for (SymbolInformation& symbol : documentSymbolList(*document, encoding)) {
      if (!symbol.containerName) continue;  // a block
      if (lowerCopy(symbol.name).find(wanted) == std::string::npos) continue;
      found.push_back(std::move(symbol));
    }
  }
  return found;
}

}  // namespace vornix
