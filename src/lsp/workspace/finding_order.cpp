#include "lsp/workspace/finding_order.h"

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
  ranks_.reserve(operationOrder.size());
  for (const std::string& name : operationOrder) {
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
  auto found = ranks_.find(lowerCopy(name));
  if (found == ranks_.end()) return std::nullopt;
  return found->second;
}

std::uint32_t FindingOrder::conditionGroup(std::uint32_t line) const {
  return static_cast<std::uint32_t>(ranks_.size()) + line;
}

}  // namespace vornix
