#include "analysis/definition_checks.h"

#include "analysis/report_builder.h"
#include "common/symbol_map.h"

namespace vornix {
namespace {

// Every definition whose name an earlier one of the table already has.
template <typename Table>
void findDuplicates(const Table& table, ProgramBlock block,
                    std::vector<DuplicateDefinitionRecord>& found) {
  SymbolMap last;
  for (auto [id, record] : table.enumerate()) {
    const auto index = static_cast<std::uint32_t>(indexOf(id));
    if (auto earlier = last.find(record.name)) found.push_back({block, index, *earlier});
    last.set(record.name, index);
  }
}

}  // namespace

DefinitionFindings checkDefinitions(const ReportBuilder& store) {
  const ProgramRecords& program = store.program;
  DefinitionFindings found;
  // A parse that gave up before the end of a block leaves none of it: nothing to compare.
  const bool bothBlocks =
      program.kept(ProgramBlock::Instructions) && program.kept(ProgramBlock::Operations);
  // Operations whose line did not parse, or that have no body, are defined all the same.
  SymbolMap failed;
  for (const FailedElementRecord& element : store.failedElements) failed.set(element.name, 1);
  for (const FailedElementRecord& element : store.emptyOperations) failed.set(element.name, 1);
  std::vector<bool> listed(program.operations.size(), false);
  for (auto [id, instruction] : program.instructions.enumerate()) {
    for (ListedId listedId : instruction.listed) {
      const Symbol name = program.listed[listedId].name;
      const std::optional<OperationId> operation = store.slots.find(name);
      if (operation) {
        listed[indexOf(*operation)] = true;
      } else if (bothBlocks && !failed.find(name)) {
        found.undefined.push_back({id, listedId});
      }
    }
  }
  findDuplicates(program.instructions, ProgramBlock::Instructions, found.duplicates);
  findDuplicates(program.operations, ProgramBlock::Operations, found.duplicates);
  findDuplicates(program.conditions, ProgramBlock::Conditions, found.duplicates);
  if (!bothBlocks) return found;
  for (auto [id, operation] : program.operations.enumerate()) {
    // Of two operations of one name only the kept one can be listed; the other is a duplicate.
    if (!listed[indexOf(id)] && store.slots.find(operation.name) == id) found.unused.push_back(id);
  }
  return found;
}

}  // namespace vornix
