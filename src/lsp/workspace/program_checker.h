#pragma once

#include "lsp/workspace/document_checker.h"

namespace vornix {

// The checker itself: checkProgram on the text in memory, its located findings and the index
// of its store (which it keeps for that). The console output of the check (token trace,
// listings) is discarded. The store holds copies of the declarations it uses, so the analysis
// does not depend on the environment once the check is over.
class ProgramChecker : public DocumentChecker {
 public:
  DocumentAnalysis analyze(const std::string& path, std::string_view text,
                           const CheckEnvironment& environment) override;
};

}  // namespace vornix
