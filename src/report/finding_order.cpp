#include "report/finding_order.h"

#include <algorithm>
#include <tuple>

namespace vornix {

std::vector<const Finding*> inLocationOrder(const std::vector<Finding>& findings) {
  std::vector<const Finding*> ordered;
  ordered.reserve(findings.size());
  for (const Finding& finding : findings) ordered.push_back(&finding);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Finding* a, const Finding* b) {
    return std::tie(a->file, a->range.line, a->range.column) <
           std::tie(b->file, b->range.line, b->range.column);
  });
  return ordered;
}

}  // namespace vornix
