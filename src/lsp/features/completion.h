#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lsp/workspace/open_document.h"

namespace vornix {

// The protocol's kinds of completion item that the list uses, with their numbers.
enum class CompletionItemKind { Function = 3, Variable = 6, Module = 9 };

struct CompletionItem {
  std::string label;
  CompletionItemKind kind = CompletionItemKind::Variable;
  std::string detail;
};

// The completion list at `offset`, read from the text around it (so that it works while the
// line is still incomplete): after a micro-instruction's "=", the micro-operations of the
// program; in a body or a condition, the declared elements; where a micro-operation's body
// is still a bare name, the generalized operators too. The list is always complete.
std::vector<CompletionItem> completionAt(const OpenDocument& document, std::size_t offset);

}  // namespace vornix
