#pragma once

#include <string>
#include <string_view>

#include "lsp/workspace/document_index.h"

namespace vornix {

struct CheckEnvironment;

// Checks the text of one micro-program against a specification and a generalized operator
// folder. Nothing is read for the program and nothing is written: the text comes from the
// editor.
class DocumentChecker {
 public:
  virtual ~DocumentChecker() = default;
  // `path` is the program's file path (or its URI when it has none); findings name it.
  virtual DocumentAnalysis analyze(const std::string& path, std::string_view text,
                                   const CheckEnvironment& environment) = 0;
};

}  // namespace vornix
