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

 private:
  std::unordered_map<std::string, std::uint32_t> ranks_;
};

}  // namespace vornix
