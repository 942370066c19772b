#include "report/finding_summary.h"

namespace vornix {
namespace {

std::string counted(std::size_t count, std::string_view noun) {
  std::string text = std::to_string(count) + ' ';
  text += noun;
  if (count != 1) text += 's';
  return text;
}

}  // namespace

SeverityCounts countBySeverity(const std::vector<Finding>& findings) {
  SeverityCounts counts;
  for (const Finding& finding : findings) {
    if (finding.afterSyntaxError) ++counts.afterSyntaxError;
    if (finding.severity == Severity::Warning) {
      ++counts.warnings;
    } else {
      ++counts.errors;
    }
  }
  return counts;
}

std::string summaryLine(std::string_view logPath, const std::vector<Finding>& findings) {
  SeverityCounts counts = countBySeverity(findings);
  std::string line(logPath);
  line += ": ";
  if (counts.errors == 0 && counts.warnings == 0) return line + "no findings";
  if (counts.errors > 0) line += counted(counts.errors, "error");
  if (counts.errors > 0 && counts.warnings > 0) line += ", ";
  if (counts.warnings > 0) line += counted(counts.warnings, "warning");
  if (counts.afterSyntaxError > 0) {
    line += " (" + std::to_string(counts.afterSyntaxError) + " after a syntax error)";
  }
  return line;
}

}  // namespace vornix
