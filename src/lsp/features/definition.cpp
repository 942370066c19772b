/*
 * Leads from the name under the cursor to the place that defines it, with symbolAt finding the
 * symbol and its kind choosing the route. Micro-operations, micro-instructions and conditions
 * resolve inside the open document, operands through the environment's declaration sites, and
 * generalized calls through its table of operator files.
 */
#include "lsp/features/definition.h"

#include "lsp/features/declaration_location.h"
#include "lsp/features/symbol_lookup.h"
#include "lsp/workspace/uri.h"

namespace vornix {
namespace {

std::optional<Location> declarationLocation(const CheckEnvironment& environment,
                                            std::string_view name, PositionEncoding encoding) {
  const std::string key(name);
  if (!environment.usable() || !environment.declarations.findDeclaration(key)) return std::nullopt;
  // A declared name can lack a recorded site, and then there is no place to lead to.
  auto site = environment.declarationSites.find(key);
  if (site == environment.declarationSites.end()) return std::nullopt;
  // startTagSpan returns offsets into specificationText, so they must be converted with the line
  // starts of that same text.
  TextDocument specification(environment.specificationText);
  return locationOf(uriFromPath(environment.specificationPath), specification,
                    startTagSpan(environment.specificationText, site->second), encoding);
}

std::optional<Location> operatorLocation(const CheckEnvironment& environment,
                                         std::string_view name) {
  auto file = environment.operators.files.find(std::string(name));
  if (file == environment.operators.files.end()) return std::nullopt;
  // The table gives a file but no place within it, so the range keeps its default.
  return Location{uriFromPath(file->second), Range{}};
}

}  // namespace

std::optional<Location> definitionAt(const OpenDocument& document, std::size_t offset,
                                     PositionEncoding encoding) {
  std::optional<SymbolAt> symbol = symbolAt(document.index, offset);
  if (!symbol) return std::nullopt;
  switch (symbol->kind) {
    case SymbolKind::Operation: {
      auto definitions = definitionsOf(document.index, SymbolKind::Operation, symbol->name);
      if (definitions.empty()) return std::nullopt;
      // When a name is defined more than once, the last entry definitionsOf returns is the target.
      return locationOf(document.uri, document.text, definitions.back()->nameSpan, encoding);
    }
    case SymbolKind::Operand:
      return declarationLocation(*document.environment, symbol->name, encoding);
    case SymbolKind::GeneralizedCall:
      return operatorLocation(*document.environment, symbol->name);
    case SymbolKind::Instruction:
    case SymbolKind::Condition:
      return locationOf(document.uri, document.text, symbol->span, encoding);
  }
  return std::nullopt;
}

}  // namespace vornix
