#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "report/finding.h"

namespace vornix {

struct SeverityCounts {
  std::size_t errors = 0;
  std::size_t warnings = 0;
  std::size_t afterSyntaxError = 0;  // of both, those only the recovering parse found
  std::size_t baselined = 0;         // held by the baseline, and counted in neither

  // Counts one finding: as baselined when the baseline holds it, by its severity otherwise.
  void add(Severity severity, bool afterSyntaxError, BaselineState baseline, std::size_t count = 1);
  std::size_t total() const { return errors + warnings + baselined; }
};

SeverityCounts countBySeverity(const std::vector<Finding>& findings);

// Findings a summary does not count but mentions, in the order it names them.
struct SummaryClauses {
  std::size_t filteredOut = 0;  // left out by a rule turned off
};

// The one line a quiet run ends with: "prog.log: 3 errors, 1 warning", "prog.log: 1 error",
// "prog.log: 2 warnings" or "prog.log: no findings" (without a line end); what the clauses
// count follows in parentheses, in one order, "prog.log: 1 error (2 after a syntax error, 4
// baselined, 5 filtered out)", and then a run without counted findings says "0 findings" instead
// of "no findings".
std::string summaryLine(std::string_view logPath, SeverityCounts counts,
                        const SummaryClauses& clauses = {});
std::string summaryLine(std::string_view logPath, const std::vector<Finding>& findings,
                        const SummaryClauses& clauses = {});

}  // namespace vornix
