#pragma once

#include <cstddef>
#include <vector>

#include "lsp/features/rename.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

// The edits that lay the document out canonically (see formatProgram), one per line that
// changes, in text order; none for a program the formatter refuses. The range form changes
// only the lines that hold a byte of [begin, end].
std::vector<TextEdit> formattingEdits(const OpenDocument& document, PositionEncoding encoding);
std::vector<TextEdit> rangeFormattingEdits(const OpenDocument& document, std::size_t begin,
                                           std::size_t end, PositionEncoding encoding);

}  // namespace vornix
