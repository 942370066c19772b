#pragma once

#include "lsp/workspace/document_checker.h"

namespace vornix {

// The checker itself: checkProgram on the text in memory, its located findings and, when a
// feature first asks for it, the index of its store (which it keeps for that). The console
// output of the check (token trace, listings) is discarded. The store holds its own copies of
// the declarations' names, widths and kinds, so the analysis may outlive the environment.
class ProgramChecker : public DocumentChecker {
 public:
  DocumentAnalysis analyze(const std::string& path, std::string_view text,
                           const CheckEnvironment& environment) override;
};

}  // namespace vornix
