#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "report/finding.h"
#include "report/finding_collector.h"
#include "report/finding_source.h"

namespace vornix {

class ReportBuilder;

// The findings of one checked program, in the order the outputs give them: those of the check,
// made on demand from its records with their syntax errors explained, then those only the
// recovering parse (when it ran) found, marked as found after a syntax error. Those few are kept
// made; the check's findings never are. Both stores must outlive the source.
class ProgramFindings final : public FindingSource {
 public:
  ProgramFindings(const ReportBuilder& store, const ReportBuilder* recovered,
                  std::string_view file);
  // The same with the check's findings already collected (on another thread, say).
  ProgramFindings(const ReportBuilder& store, FindingCollector exact,
                  const ReportBuilder* recovered, std::string_view file);

  std::size_t size() const override { return exact_.size() + recovered_.size(); }
  Rule ruleAt(std::size_t ordinal) const override;
  bool afterSyntaxErrorAt(std::size_t ordinal) const override { return ordinal >= exact_.size(); }
  void make(std::size_t ordinal, Finding& into) const override;
  void tally(RuleTally& into) const override;
  FindingPlace placeAt(std::size_t ordinal, Finding& scratch) const override;

 private:
  const ReportBuilder& store_;
  FindingCollector exact_;
  std::vector<Finding> recovered_;
};

}  // namespace vornix
