#include "analysis/race_analysis.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <vector>

#include "analysis/micro_element.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

using DeclarationSet = std::set<const ElementDeclaration*, DeclarationOrder>;

// Who touches which element, and in which roles, across one micro-instruction.
struct AccessSummary {
  DeclarationSet readElements;
  DeclarationSet writtenElements;
  std::map<const ElementDeclaration*, MicroOperationSet, DeclarationOrder> accessors;

  void add(MicroOperation* operation, const AccessEntry& entry) {
    const ElementDeclaration* declaration = entry.access->declaration;
    if (!declaration) return;
    accessors[declaration].insert(operation);
    if (entry.kind == AccessKind::Write) writtenElements.insert(declaration);
    if (entry.kind == AccessKind::Read) readElements.insert(declaration);
  }
};

}  // namespace

std::vector<std::unique_ptr<RaceConditionReport>> findRaceConditions(
    const std::vector<std::unique_ptr<AccessReport>>& accessReports) {
  AccessSummary summary;
  for (const auto& report : accessReports) {
    // Access records in an instruction's set come from its micro-operations' checks.
    auto* operation = static_cast<MicroOperation*>(report->element());
    for (const AccessEntry& entry : report->entries) summary.add(operation, entry);
  }
  std::vector<const ElementDeclaration*> racedElements;
  std::set_intersection(summary.readElements.begin(), summary.readElements.end(),
                        summary.writtenElements.begin(), summary.writtenElements.end(),
                        std::back_inserter(racedElements), DeclarationOrder());
  std::vector<std::unique_ptr<RaceConditionReport>> races;
  for (const ElementDeclaration* declaration : racedElements) {
    const MicroOperationSet& operations = summary.accessors.find(declaration)->second;
    if (operations.size() < 2) continue;
    races.push_back(std::make_unique<RaceConditionReport>(declaration->name, operations));
  }
  return races;
}

}  // namespace vornix
