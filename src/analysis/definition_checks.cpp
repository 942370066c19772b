#include "analysis/definition_checks.h"

#include <optional>

#include "analysis/report_builder.h"
#include "common/symbol_map.h"

namespace vornix {
namespace {

constexpr std::uint32_t kNotYet = 0xFFFFFFFEu;  // a name met again, not yet in the second pass

// Every definition whose name an earlier one of the table already has, with the one just
// before it. A map of every name would hold a few million entries for a large program, so a
// first pass marks, in one bit a hash of each name picks, the names met before (among them
// every name defined twice, and a few whose hashes meet), and the second follows those alone.
template <typename Table>
void findDuplicates(const Table& table, ProgramBlock block,
                    std::vector<DuplicateDefinitionRecord>& found) {
  unsigned shift = 64 - 6;  // 64 bits a word
  while ((std::uint64_t{1} << (64 - shift)) < 16 * std::uint64_t{table.size()} && shift > 6) {
    --shift;  // sixteen bits a definition or more
  }
  std::vector<std::uint64_t> seen(((std::uint64_t{1} << (64 - shift)) + 63) / 64);
  SymbolMap again;
  for (auto [id, record] : table.enumerate()) {
    const std::uint64_t bit = (record.name.bits() * 0x9E3779B97F4A7C15u) >> shift;
    std::uint64_t& word = seen[bit / 64];
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if ((word & mask) != 0) again.set(record.name, kNotYet);
    word |= mask;
  }
  for (auto [id, record] : table.enumerate()) {
    const std::optional<std::uint32_t> earlier = again.find(record.name);
    if (!earlier) continue;
    const auto index = static_cast<std::uint32_t>(indexOf(id));
    if (*earlier != kNotYet) found.push_back({block, index, *earlier});
    again.set(record.name, index);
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
