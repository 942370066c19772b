#pragma once

#include <string>

#include "lsp/workspace/document_checker.h"

namespace vornix::testing {

// A stand-in for the checker in the language server's tests. It reads the program line by
// line: the three block headers, "Y<n> = y<a> y<b>" instructions, "y<n>: <body>" operations
// and "x<n>: <expression>" conditions. It indexes every element, micro-operation name,
// operand and generalized call, and reports an undeclared operand (unrecognized-name), a
// generalized call without an operator file (unknown-operator), a line of a block that is
// none of these (syntax), a micro-operation listed twice by one instruction (race, with the
// two places as related locations) and, as a warning, an operand written in capitals
// (width-constant, so that a warning is at hand). Unrecognized names and operators carry the
// nearest declared name or operator as their suggestion.
class FakeDocumentChecker : public DocumentChecker {
 public:
  DocumentAnalysis analyze(const std::string& path, std::string_view text,
                           const CheckEnvironment& environment) override;

  int checks = 0;           // how many times analyze ran
  std::string relatedFile;  // when set, the places of a race are said to be in this file
};

}  // namespace vornix::testing
