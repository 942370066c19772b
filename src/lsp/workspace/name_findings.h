#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lsp/workspace/check_environment.h"
#include "lsp/workspace/document_index.h"
#include "lsp/workspace/name_census.h"
#include "lsp/workspace/text_span.h"
#include "report/finding.h"

namespace vornix {

// The findings of a program's names (names listed but defined by no micro-operation, with the
// unlisted micro-operation nearest each; elements defined again; micro-operations no
// micro-instruction lists) after an edit of one line, made from those before it: only the
// findings of the names the line had or has are made again (all listings of a name that became
// or stopped being undefined; all definitions of a name defined twice), and the suggestions
// follow the micro-operations that became or stopped being unlisted. Each table stays in the
// order a whole check gives it, its findings as that check makes them.
class NameFindings {
 public:
  // `index` and `census` as the edit leaves them; `line` (from 1) and `lineSpan` the edited
  // line's; `lineStarts` the text's.
  NameFindings(const DocumentIndex& index, const NameCensus& census, const CensusChange& change,
               const std::vector<std::size_t>& lineStarts, const std::string& file,
               const CheckEnvironment& environment, std::uint32_t line, TextSpan lineSpan);

  std::vector<Finding> undefined(const std::vector<Finding>& before) const;
  std::vector<Finding> duplicates(const std::vector<Finding>& before) const;
  std::vector<Finding> unused(const std::vector<Finding>& before) const;

 private:
  bool changed(const std::string& name) const;
  Finding start(Rule rule, std::string element, TextSpan at) const;
  const std::string& listedAt(const Finding& finding) const;
  std::vector<Finding> merged(std::vector<Finding> kept, std::vector<Finding> made) const;
  void suggest(std::vector<Finding>& kept) const;
  std::string nearestUnlisted(const std::string& name) const;

  const DocumentIndex& index_;
  const NameCensus& census_;
  const CensusChange& change_;
  const std::vector<std::size_t>& lineStarts_;
  const std::string& file_;
  const CheckEnvironment& environment_;
  std::uint32_t line_;
  TextSpan lineSpan_;
  const IndexedBlock* instructions_ = nullptr;
  const IndexedBlock* operations_ = nullptr;
  const IndexedBlock* conditions_ = nullptr;
  std::string noName_;  // of a finding no listing stands at
};

}  // namespace vornix
