/*
 * Compares two lists of findings by rule, element, message, file and range, and keeps those found
 * only in the second. Pointers to the first list are sorted by that key, so each lookup is a
 * binary search and no exact finding is copied.
 */
#include "frontend/recovered_findings.h"

#include <algorithm>
#include <tuple>

namespace vornix {
namespace {

auto key(const Finding& finding) {
  const SourceRange& range = finding.range;
  return std::tie(finding.rule, finding.element, finding.message, finding.file, range.line,
                  range.column, range.endLine, range.endColumn);
}

bool keyLess(const Finding* a, const Finding* b) {
  return key(*a) < key(*b);
}

}  // namespace

std::vector<Finding> onlyRecovered(const std::vector<Finding>& exact,
                                   std::vector<Finding> recovered) {
  std::vector<const Finding*> known;
  known.reserve(exact.size());
  for (const Finding& finding : exact) known.push_back(&finding);
  std::sort(known.begin(), known.end(), keyLess);
  std::vector<Finding> added;
  for (Finding& finding : recovered) {
    if (std::binary_search(known.begin(), known.end(), &finding, keyLess)) continue;
    finding.afterSyntaxError = true;
    added.push_back(std::move(finding));
  }
  return added;
}

void addRecoveredFindings(std::vector<Finding>& exact, std::vector<Finding> recovered) {
  // onlyRecovered is done with its pointers into exact before the insert below, which may
  // reallocate that vector.
  std::vector<Finding> added = onlyRecovered(exact, std::move(recovered));
  exact.insert(exact.end(), std::make_move_iterator(added.begin()),
               std::make_move_iterator(added.end()));
}

}  // namespace vornix
