/*
 * Joins two parses' findings into one numbered sequence. Ordinals below exact_.size() are built on
 * request by the collector, while later ones index a vector that the constructor fills. ruleAt,
 * make and placeAt split at that same boundary, so they agree on which finding an ordinal means.
 */
#include "frontend/program_findings.h"

#include "frontend/recovered_findings.h"
#include "frontend/syntax_explanation.h"

namespace vornix {
namespace {

std::vector<Finding> explainedFindings(const ReportBuilder& store, std::string_view file) {
  std::vector<Finding> findings = collectFindings(store, file);
  explainSyntaxFindings(findings, store);
  return findings;
}

}  // namespace

ProgramFindings::ProgramFindings(const ReportBuilder& store, const ReportBuilder* recovered,
                                 std::string_view file)
    : ProgramFindings(store, FindingCollector(store, file), recovered, file) {}

ProgramFindings::ProgramFindings(const ReportBuilder& store, FindingCollector exact,
                                 const ReportBuilder* recovered, std::string_view file)
    : store_(store), exact_(std::move(exact)) {
  if (recovered == nullptr) return;
  // Both lists get the same explanation before they are compared, since the message is part of the
  // comparison: explaining one side only could make a shared finding look new.
  recovered_ = onlyRecovered(explainedFindings(store, file), explainedFindings(*recovered, file));
}

Rule ProgramFindings::ruleAt(std::size_t ordinal) const {
  if (ordinal < exact_.size()) return exact_.ruleAt(ordinal);
  // With 5 exact findings, ordinal 7 reads recovered_[2].
  return recovered_[ordinal - exact_.size()].rule;
}

void ProgramFindings::make(std::size_t ordinal, Finding& into) const {
  if (ordinal >= exact_.size()) {
    into = recovered_[ordinal - exact_.size()];
    return;
  }
  exact_.make(ordinal, into);
  explainSyntaxFinding(into, store_);
}

FindingPlace ProgramFindings::placeAt(std::size_t ordinal, Finding& scratch) const {
  if (ordinal < exact_.size()) return exact_.placeAt(ordinal, scratch);
  const Finding& finding = recovered_[ordinal - exact_.size()];
  return {finding.file, finding.range.line, finding.range.column};
}

void ProgramFindings::tally(RuleTally& into) const {
  exact_.tally(into);
  for (const Finding& finding : recovered_) into.add(finding.rule, true, BaselineState::None);
}

}  // namespace vornix
