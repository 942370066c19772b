#include "lsp/features/rename.h"

#include <algorithm>

#include "common/text.h"
#include "lsp/features/symbol_lookup.h"

namespace vornix {
namespace {

bool renameable(SymbolKind kind) {
  return kind == SymbolKind::Instruction || kind == SymbolKind::Operation ||
         kind == SymbolKind::Condition;
}

// The letter that starts the names of a kind of element.
char leadOf(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Instruction:
      return 'Y';
    case SymbolKind::Operation:
      return 'y';
    default:
      return 'x';
  }
}

const char* formOf(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::Instruction:
      return "a micro-instruction is named Y and a number";
    case SymbolKind::Operation:
      return "a micro-operation is named y and a number";
    default:
      return "a logical condition is named x and a number";
  }
}

bool hasForm(SymbolKind kind, std::string_view name) {
  if (name.size() < 2 || name.front() != leadOf(kind)) return false;
  return std::all_of(name.begin() + 1, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `lowerName` already names another element of the renamed one's kind (a listed
// micro-operation counts, defined or not).
bool collides(const DocumentIndex& index, const SymbolAt& symbol, const std::string& lowerName) {
  if (lowerName == symbol.name) return false;
  if (!definitionsOf(index, symbol.kind, lowerName).empty()) return true;
  return !usesOf(index, symbol.kind, lowerName).empty();
}

std::vector<TextSpan> occurrencesOf(const DocumentIndex& index, const SymbolAt& symbol) {
  std::vector<TextSpan> spans;
  for (const IndexedElement* definition : definitionsOf(index, symbol.kind, symbol.name)) {
    spans.push_back(definition->nameSpan);
  }
  if (symbol.kind == SymbolKind::Operation) {
    for (const SymbolUse* use : usesOf(index, symbol.kind, symbol.name)) spans.push_back(use->span);
  }
  std::sort(spans.begin(), spans.end(),
            [](const TextSpan& a, const TextSpan& b) { return a.begin < b.begin; });
  return spans;
}

std::optional<SymbolAt> renameableAt(const OpenDocument& document, std::size_t offset) {
  std::optional<SymbolAt> symbol = symbolAt(document.index, offset);
  if (!symbol || !renameable(symbol->kind)) return std::nullopt;
  return symbol;
}

}  // namespace

std::optional<RenameTarget> prepareRenameAt(const OpenDocument& document, std::size_t offset,
                                            PositionEncoding encoding) {
  std::optional<SymbolAt> symbol = renameableAt(document, offset);
  if (!symbol) return std::nullopt;
  const TextSpan span = symbol->span;
  return RenameTarget{rangeOf(document.text, span, encoding),
                      document.text.text().substr(span.begin, span.end - span.begin)};
}

std::optional<RenameEdits> renameAt(const OpenDocument& document, std::size_t offset,
                                    std::string_view newName, PositionEncoding encoding) {
  std::optional<SymbolAt> symbol = renameableAt(document, offset);
  if (!symbol) return std::nullopt;
  RenameEdits rename;
  if (!hasForm(symbol->kind, newName)) {
    rename.refusal = "'" + std::string(newName) + "' cannot be used: " + formOf(symbol->kind);
    return rename;
  }
  if (collides(document.index, *symbol, lowerCopy(newName))) {
    rename.refusal = "'" + std::string(newName) + "' already names an element of the program";
    return rename;
  }
  for (const TextSpan& span : occurrencesOf(document.index, *symbol)) {
    rename.edits.push_back({rangeOf(document.text, span, encoding), std::string(newName)});
  }
  return rename;
}

}  // namespace vornix
