#pragma once

#include <cstddef>
#include <vector>

#include "report/finding.h"

namespace vornix {

// The findings of a run in the collector's order, made on demand: finding n (its ordinal) can be
// made, or its rule told, at any time and as often as wanted, so that no one has to keep them.
class FindingSource {
 public:
  virtual ~FindingSource() = default;
  virtual std::size_t size() const = 0;
  virtual Rule ruleAt(std::size_t ordinal) const = 0;
  // True when only the parse that recovers from a syntax error found it.
  virtual bool afterSyntaxErrorAt(std::size_t ordinal) const = 0;
  // Whether a baseline holds it; None unless the run reads a baseline (see MarkedFindings).
  virtual BaselineState baselineAt(std::size_t) const { return BaselineState::None; }
  // Overwrites `into` (reusing its strings' room).
  virtual void make(std::size_t ordinal, Finding& into) const = 0;
};

// Findings that are already made, as a source (for tests and for hand-made findings).
class FindingList final : public FindingSource {
 public:
  explicit FindingList(const std::vector<Finding>& findings) : findings_(findings) {}
  std::size_t size() const override { return findings_.size(); }
  Rule ruleAt(std::size_t ordinal) const override { return findings_[ordinal].rule; }
  bool afterSyntaxErrorAt(std::size_t ordinal) const override {
    return findings_[ordinal].afterSyntaxError;
  }
  BaselineState baselineAt(std::size_t ordinal) const override {
    return findings_[ordinal].baseline;
  }
  void make(std::size_t ordinal, Finding& into) const override { into = findings_[ordinal]; }

 private:
  const std::vector<Finding>& findings_;
};

}  // namespace vornix
