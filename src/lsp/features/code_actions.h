#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lsp/features/location.h"
#include "lsp/workspace/open_document.h"

namespace vornix {

// One quick fix for a finding: replace the name it is about with the suggested one, or create
// the file of a generalized operator that the general folder does not hold.
struct CodeAction {
  std::string title;
  std::string rule;         // the finding's rule id: the code of the diagnostic it fixes
  std::string message;      // that diagnostic's message
  Range range;              // the finding's range, where a replacement goes
  std::string replacement;  // the name to write there; empty for a file to create
  std::string createUri;    // the file to create; empty for a replacement
};

// The quick fixes of the findings of the document's last check whose range meets the offsets
// from `begin` to `end`. An unknown operator's file goes into the general folder the search
// found, or, when it found none, into a "general" folder beside the document's folder, the
// place the search looks first.
std::vector<CodeAction> codeActionsAt(const OpenDocument& document, std::size_t begin,
                                      std::size_t end, PositionEncoding encoding);

}  // namespace vornix
