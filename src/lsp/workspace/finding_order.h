#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "report/finding.h"

namespace vornix {

// The families of findings in the order a check lists them.
enum class FindingTable : std::uint8_t {
  Syntax,
  Names,
  Widths,
  Ports,
  Races,
  Operators,
  Undefined,
  Duplicates,
  Bits,
  Unused,
  Other
};

// Where a finding stands in a check's list: its family, then its group in the family. The
// groups of the element checks (names, widths, ports, operators) are the micro-operations in
// the order the checks visit them, then the logical conditions by line; those of bit ranges
// and races are the lines of their elements. Every other family is one group.
struct FindingKey {
  FindingTable table = FindingTable::Other;
  std::uint32_t group = 0;
  friend auto operator<=>(const FindingKey&, const FindingKey&) = default;
};

// The families whose groups are the elements the element checks visit.
bool isElementCheckTable(FindingTable table);

// The keys of one check's findings.
class FindingOrder {
 public:
  FindingOrder() = default;
  // `operationOrder`: the micro-operations' names, lower case, in the checks' order.
  explicit FindingOrder(const std::vector<std::string>& operationOrder);

  FindingKey keyOf(const Finding& finding) const;
  // The group of a micro-operation's element-check findings; none for a name the checks do
  // not visit.
  std::optional<std::uint32_t> operationGroup(std::string_view name) const;
  // The group of the element-check findings of the logical conditions on `line` (from 1).
  std::uint32_t conditionGroup(std::uint32_t line) const;

  // Whether rename() may be called: the names came in the order of their bytes.
  bool renamable() const { return sorted_; }
  // Gives the micro-operation `from` the name `to`, which no other has: the groups of the
  // others keep their order, those between the two names' places moving by one. Returns the
  // group `from` had; regroup() then tells where an element-check group of before went.
  std::uint32_t rename(std::string_view from, std::string_view to);
  std::uint32_t regroup(std::uint32_t group) const;

 private:
  std::uint32_t operationCount() const;

  bool sorted_ = true;
  std::vector<std::string> names_;                        // when sorted, in their order
  std::unordered_map<std::string, std::uint32_t> ranks_;  // otherwise
  // The last rename: the group taken out and the one put in (after taking out).
  std::uint32_t removed_ = 0;
  std::uint32_t inserted_ = 0;
};

}  // namespace vornix
