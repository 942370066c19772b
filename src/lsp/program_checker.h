#pragma once

#include "lsp/document_checker.h"

namespace vornix {

// The checker itself: checkProgram on the text in memory, its located findings and the index
// of its store. The console output of the check (token trace, listings) is discarded.
class ProgramChecker : public DocumentChecker {
 public:
  DocumentAnalysis analyze(const std::string& path, std::string_view text,
                           const CheckEnvironment& environment) override;
};

}  // namespace vornix
