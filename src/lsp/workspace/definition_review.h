#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lsp/workspace/document_index.h"
#include "report/finding.h"

namespace vornix {

// The findings of a program's definitions as a check of its whole text makes them: names
// listed but defined by no micro-operation (with the unlisted micro-operation nearest each),
// elements defined again, and micro-operations no micro-instruction lists, in the check's
// order. Made from the index of a program read without a syntax error and with all three
// blocks, in one pass over its names, so that an edit of a name need not check the program
// again; `lineStarts` are the offsets its lines start at, `file` the name findings carry.
std::vector<Finding> reviewDefinitions(const DocumentIndex& index,
                                       const std::vector<std::size_t>& lineStarts,
                                       const std::string& file);

}  // namespace vornix
