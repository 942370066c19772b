#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

// How many findings each rule has, apart by whether only the recovering parse found them and by
// what a baseline says of them.
class RuleTally {
 public:
  void add(Rule rule, bool afterSyntaxError, BaselineState baseline, std::size_t count = 1) {
    counts_[static_cast<std::size_t>(rule)][afterSyntaxError ? 1 : 0]
           [static_cast<std::size_t>(baseline)] += count;
  }
  std::size_t count(Rule rule, bool afterSyntaxError, BaselineState baseline) const {
    return counts_[static_cast<std::size_t>(rule)][afterSyntaxError ? 1 : 0]
                  [static_cast<std::size_t>(baseline)];
  }

 private:
  static constexpr std::size_t kBaselineStates = 3;
  std::array<std::array<std::array<std::size_t, kBaselineStates>, 2>, kRuleCount> counts_{};
};

// Where a finding starts: its file, and the line and column of its range's start.
struct FindingPlace {
  std::string_view file;
  std::uint32_t line = 0;
  std::uint32_t column = 0;
};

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
  // Adds every finding to `into` by its rule, its afterSyntaxErrorAt and its baselineAt; a source
  // that knows its counts apart from its findings tells them without a pass over every one.
  virtual void tally(RuleTally& into) const;
  // Where finding `ordinal` starts, its file valid while the source and `scratch` are as they
  // are; a source that can tell it without making the finding does, the others make it into
  // `scratch`.
  virtual FindingPlace placeAt(std::size_t ordinal, Finding& scratch) const;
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
  FindingPlace placeAt(std::size_t ordinal, Finding&) const override {
    const Finding& finding = findings_[ordinal];
    return {finding.file, finding.range.line, finding.range.column};
  }

 private:
  const std::vector<Finding>& findings_;
};

}  // namespace vornix
