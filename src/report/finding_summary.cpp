/*
 * Counts findings by severity and words the counts as a run's closing line. Both forms of
 * summaryLine meet in the one that takes counts; the other gets them from countBySeverity, which
 * feeds each finding to SeverityCounts::add.
 */
#include "report/finding_summary.h"

namespace vornix {
namespace {

std::string counted(std::size_t count, std::string_view noun) {
  std::string text = std::to_string(count) + ' ';
  text += noun;
  if (count != 1) text += 's';
  return text;
}

// " (2 after a syntax error, 4 baselined, 5 filtered out)": the clauses in their one order,
// those that count nothing left out; empty when all are.
std::string clauseText(const SeverityCounts& counts, const SummaryClauses& clauses) {
  std::string text;
  auto add = [&text](std::size_t count, std::string_view words) {
    if (count == 0) return;
    // The first clause with a count opens the parenthesis, so a text still empty at the end has
    // none to close.
    text += text.empty() ? " (" : ", ";
    text += std::to_string(count) + ' ';
    text += words;
  };
  add(counts.afterSyntaxError, "after a syntax error");
  add(counts.baselined, "baselined");
  add(clauses.filteredOut, "filtered out");
  return text.empty() ? text : text + ')';
}

}  // namespace

SeverityCounts countBySeverity(const std::vector<Finding>& findings) {
  SeverityCounts counts;
  for (const Finding& finding : findings) {
    counts.add(finding.severity, finding.afterSyntaxError, finding.baseline);
  }
  return counts;
}

void SeverityCounts::add(Severity severity, bool afterSyntax, BaselineState baseline,
                         std::size_t count) {
  // Returning here keeps the counters apart: a finding both baselined and after a syntax error
  // raises `baselined` alone.
  if (baseline == BaselineState::Unchanged) {
    baselined += count;
    return;
  }
  (severity == Severity::Warning ? warnings : errors) += count;
  if (afterSyntax) afterSyntaxError += count;
}

std::string summaryLine(std::string_view logPath, const std::vector<Finding>& findings,
                        const SummaryClauses& clauses) {
  return summaryLine(logPath, countBySeverity(findings), clauses);
}

std::string summaryLine(std::string_view logPath, SeverityCounts counts,
                        const SummaryClauses& clauses) {
  const std::string extra = clauseText(counts, clauses);
  std::string line(logPath);
  line += ": ";
  // Baselined findings are in neither count, so 4 of them and nothing else give "prog.log: 0
  // findings (4 baselined)".
  if (counts.errors == 0 && counts.warnings == 0) {
    return line + (extra.empty() ? "no findings" : "0 findings" + extra);
  }
  if (counts.errors > 0) line += counted(counts.errors, "error");
  if (counts.errors > 0 && counts.warnings > 0) line += ", ";
  if (counts.warnings > 0) line += counted(counts.warnings, "warning");
  return line + extra;
}

}  // namespace vornix
