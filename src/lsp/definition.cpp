#include "lsp/definition.h"

#include "lsp/declaration_location.h"
#include "lsp/protocol_types.h"
#include "lsp/symbol_lookup.h"
#include "lsp/uri.h"

namespace vornix {
namespace {

nlohmann::json declarationLocation(const CheckEnvironment& environment, const std::string& name,
                                   PositionEncoding encoding) {
  if (!environment.usable() || !environment.declarations.findDeclaration(name)) return nullptr;
  auto site = environment.declarationSites.find(name);
  if (site == environment.declarationSites.end()) return nullptr;
  TextDocument specification(environment.specificationText);
  return locationToJson(uriFromPath(environment.specificationPath), specification,
                        startTagSpan(environment.specificationText, site->second), encoding);
}

nlohmann::json operatorLocation(const CheckEnvironment& environment, const std::string& name) {
  auto file = environment.operators.files.find(name);
  if (file == environment.operators.files.end()) return nullptr;
  nlohmann::json start = positionToJson({});
  return {{"uri", uriFromPath(file->second)}, {"range", {{"start", start}, {"end", start}}}};
}

}  // namespace

nlohmann::json definitionAt(const OpenDocument& document, std::size_t offset,
                            PositionEncoding encoding) {
  SymbolAt symbol = symbolAt(document.index, offset);
  switch (symbol.kind) {
    case SymbolAt::Kind::MicroOperation: {
      auto definitions = operationDefinitions(document.index, symbol.name);
      if (definitions.empty()) return nullptr;
      return locationToJson(document.uri, document.text, definitions.back()->nameSpan, encoding);
    }
    case SymbolAt::Kind::Operand:
      return declarationLocation(*document.environment, symbol.name, encoding);
    case SymbolAt::Kind::GeneralizedCall:
      return operatorLocation(*document.environment, symbol.name);
    case SymbolAt::Kind::Instruction:
    case SymbolAt::Kind::Condition:
      return locationToJson(document.uri, document.text, symbol.span, encoding);
    case SymbolAt::Kind::Nothing:
      break;
  }
  return nullptr;
}

}  // namespace vornix
