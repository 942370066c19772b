#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "lsp/workspace/document_index.h"

namespace vornix {

// What stands at one place of a program: a micro-operation's name where it is defined or
// listed (Operation), a micro-instruction's or a logical condition's name where it is defined,
// an operand, or a generalized operator called by a micro-operation.
struct SymbolAt {
  SymbolKind kind = SymbolKind::Operand;
  std::string_view name;  // lower case, in the index
  TextSpan span;
};

// The name at (or just before) `offset`; nothing when there is none.
std::optional<SymbolAt> symbolAt(const DocumentIndex& index, std::size_t offset);

// The elements of one kind and (lower-case) name in text order. For micro-operations the
// checker keeps the last one when a name is defined twice.
std::vector<const IndexedElement*> definitionsOf(const DocumentIndex& index, SymbolKind kind,
                                                 std::string_view name);

// The uses of one kind and name, in text order.
std::vector<const SymbolUse*> usesOf(const DocumentIndex& index, SymbolKind kind,
                                     std::string_view name);

}  // namespace vornix
