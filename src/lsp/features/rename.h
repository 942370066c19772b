#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/features/location.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

// Text that replaces a range of the document.
struct TextEdit {
  Range range;
  std::string newText;
};

// The name a rename would change: where it stands and how it is written there.
struct RenameTarget {
  Range range;
  std::string placeholder;
};

// The edits of one rename, or why it is refused (then `refusal` is not empty).
struct RenameEdits {
  std::vector<TextEdit> edits;  // in text order
  std::string refusal;
};

// The micro-operation, micro-instruction or logical condition name at `offset`; nothing for
// any other name or none.
std::optional<RenameTarget> prepareRenameAt(const OpenDocument& document, std::size_t offset,
                                            PositionEncoding encoding);

// Renames the element named at `offset` to `newName`: every definition and, for a
// micro-operation, every listing. Refused when the new name is not of the element's form
// (Y<digits>, y<digits>, x<digits>) or already names another element of its kind (for a
// micro-operation also one only listed), letter case ignored. Nothing when there is no such name at
// `offset`.
std::optional<RenameEdits> renameAt(const OpenDocument& document, std::size_t offset,
                                    std::string_view newName, PositionEncoding encoding);

}  // namespace vornix
