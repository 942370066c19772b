#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "lsp/features/location.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

// What a hover shows: its text, as Markdown or as plain text, and the name it is about.
struct Hover {
  bool markdown = false;
  std::string value;
  Range range;
};

// The hover of the name at `offset`: a declared element's declaration, a micro-operation's
// body, the file of a generalized operator; of a constant, its width and why; of an operator,
// what it means in the language; nothing elsewhere.
std::optional<Hover> hoverAt(const OpenDocument& document, std::size_t offset,
                             PositionEncoding encoding, bool markdown);

}  // namespace vornix
