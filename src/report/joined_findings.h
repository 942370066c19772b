#pragma once

#include <cstddef>

#include "report/finding_source.h"

namespace vornix {

// Two sources as one: the findings of `first`, then those of `second` (the specification
// file's findings before the program's, say). Both must outlive it.
class JoinedFindings final : public FindingSource {
 public:
  JoinedFindings(const FindingSource& first, const FindingSource& second)
      : first_(first), second_(second) {}

  std::size_t size() const override { return first_.size() + second_.size(); }
  Rule ruleAt(std::size_t ordinal) const override;
  bool afterSyntaxErrorAt(std::size_t ordinal) const override;
  BaselineState baselineAt(std::size_t ordinal) const override;
  void make(std::size_t ordinal, Finding& into) const override;
  void tally(RuleTally& into) const override;
  FindingPlace placeAt(std::size_t ordinal, Finding& scratch) const override;

 private:
  const FindingSource& first_;
  const FindingSource& second_;
};

}  // namespace vornix
