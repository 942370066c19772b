/*
 * Gives each finding a sortable key, its family and a group within it, from which its place in a
 * check's list follows. The groups of the element checks come from the position of a name, found
 * by binary search when the names arrive strictly ascending and through a map otherwise. Only the
 * ascending form can take a rename, after which regroup() translates the groups of before.
 */
#include "lsp/workspace/finding_order.h"

#include <algorithm>
#include <functional>

#include "common/text.h"

namespace vornix {
namespace {

FindingTable tableOf(Rule rule) {
  switch (rule) {
    case Rule::Syntax:
      return FindingTable::Syntax;
    case Rule::UnrecognizedName:
      return FindingTable::Names;
    case Rule::Width:
    case Rule::WidthConstant:
      return FindingTable::Widths;
    case Rule::PortDirection:
      return FindingTable::Ports;
    case Rule::Race:
      return FindingTable::Races;
    case Rule::UnknownOperator:
      return FindingTable::Operators;
    case Rule::UndefinedOperation:
      return FindingTable::Undefined;
    case Rule::DuplicateDefinition:
      return FindingTable::Duplicates;
    case Rule::BitOutsideWidth:
      return FindingTable::Bits;
    case Rule::UnusedOperation:
      return FindingTable::Unused;
    default:
      return FindingTable::Other;
  }
}

}  // namespace

bool isElementCheckTable(FindingTable table) {
  return table == FindingTable::Names || table == FindingTable::Widths ||
         table == FindingTable::Ports || table == FindingTable::Operators;
}

FindingOrder::FindingOrder(const std::vector<std::string>& operationOrder) {
  // The search looks for a neighbour that is not greater than the one before, so a repeated name
  // also counts as unsorted.
  sorted_ = std::adjacent_find(operationOrder.begin(), operationOrder.end(),
                               std::greater_equal<>()) == operationOrder.end();
  if (sorted_) {
    names_ = operationOrder;
    return;
  }
  ranks_.reserve(operationOrder.size());
  for (const std::string& name : operationOrder) {
    // A repeated name keeps its first rank and leaves no gap: b, a, b gives b 0 and a 1.
    ranks_.try_emplace(name, static_cast<std::uint32_t>(ranks_.size()));
  }
}

FindingKey FindingOrder::keyOf(const Finding& finding) const {
  const FindingTable table = tableOf(finding.rule);
  if (table == FindingTable::Bits || table == FindingTable::Races) {
    return {table, finding.range.line};
  }
  if (!isElementCheckTable(table)) return {table, 0};
  if (auto group = operationGroup(finding.element)) return {table, *group};
  return {table, conditionGroup(finding.range.line)};
}

std::optional<std::uint32_t> FindingOrder::operationGroup(std::string_view name) const {
  const std::string lower = lowerCopy(name);
  if (sorted_) {
    auto found = std::lower_bound(names_.begin(), names_.end(), lower);
    if (found == names_.end() || *found != lower) return std::nullopt;
    return static_cast<std::uint32_t>(found - names_.begin());
  }
  auto found = ranks_.find(lower);
  if (found == ranks_.end()) return std::nullopt;
  return found->second;
}

std::uint32_t FindingOrder::conditionGroup(std::uint32_t line) const {
  return operationCount() + line;
}

std::uint32_t FindingOrder::operationCount() const {
  return static_cast<std::uint32_t>(sorted_ ? names_.size() : ranks_.size());
}

std::uint32_t FindingOrder::rename(std::string_view from, std::string_view to) {
  auto old = std::lower_bound(names_.begin(), names_.end(), from);
  // The name must be present, in lower case, since the entry found here is erased unchecked.
  removed_ = static_cast<std::uint32_t>(old - names_.begin());
  names_.erase(old);
  auto place = std::lower_bound(names_.begin(), names_.end(), to);
  inserted_ = static_cast<std::uint32_t>(place - names_.begin());
  names_.emplace(place, to);
  return removed_;
}

std::uint32_t FindingOrder::regroup(std::uint32_t group) const {
  if (group >= operationCount()) return group;  // a line's logical conditions
  // Renaming c to f in a, c, e, g sets removed_ 1 and inserted_ 2. Then e goes from 2 to 1, and g
  // from 3 through 2 back to 3. The renamed group itself is not followed to its new place.
  const std::uint32_t taken = group - (group > removed_ ? 1 : 0);
  return taken + (taken >= inserted_ ? 1 : 0);
}

}  // namespace vornix
