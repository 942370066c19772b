#include "analysis/definition_checks.h"

#include <atomic>
#include <optional>

#include "analysis/report_builder.h"
#include "common/parallel_tasks.h"
#include "common/symbol_map.h"

namespace vornix {
namespace {

constexpr std::uint32_t kNotYet = 0xFFFFFFFEu;  // a name met again, not yet in the second pass

// Every definition whose name an earlier one of the table already has, with the one just
// before it, given `again`: the names that may be defined more than once (every name that is,
// and perhaps a few that are not), each mapped to kNotYet.
template <typename Table>
void followDuplicates(const Table& table, ProgramBlock block, SymbolMap& again,
                      std::vector<DuplicateDefinitionRecord>& found) {
  for (auto [id, record] : table.enumerate()) {
    const std::optional<std::uint32_t> earlier = again.find(record.name);
    if (!earlier) continue;
    const auto index = static_cast<std::uint32_t>(indexOf(id));
    if (*earlier != kNotYet) found.push_back({block, index, *earlier});
    again.set(record.name, index);
  }
}

// A map of every name would hold a few million entries for a large program, so a first pass
// marks, in one bit a hash of each name picks, the names met before (among them every name
// defined twice, and a few whose hashes meet), and the second follows those alone.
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
  seen = {};
  followDuplicates(table, block, again, found);
}

// The operations need no first pass: a name's slot holds its last operation, so the names of
// every other operation are those defined again.
void findDuplicateOperations(const ReportBuilder& store,
                             std::vector<DuplicateDefinitionRecord>& found) {
  SymbolMap again;
  for (auto [id, operation] : store.program.operations.enumerate()) {
    if (store.slots.find(operation.name) != id) again.set(operation.name, kNotYet);
  }
  followDuplicates(store.program.operations, ProgramBlock::Operations, again, found);
}

// The instructions of `range` checked against the slots: every listed operation found is
// marked in `listed` (shared by the ranges checked at once), every other name is undefined
// unless its definition failed to parse.
void checkLists(const ReportBuilder& store, IndexRange range, bool bothBlocks,
                const SymbolMap& failed, std::vector<std::uint8_t>& listed,
                std::vector<UndefinedOperationRecord>& undefined) {
  const ProgramRecords& program = store.program;
  for (std::size_t index = range.begin; index < range.end; ++index) {
    const auto id = idAt<InstructionId>(index);
    for (ListedId listedId : program.instructions[id].listed) {
      const Symbol name = program.listed[listedId].name;
      const std::optional<OperationId> operation = store.slots.find(name);
      if (operation) {
        std::atomic_ref<std::uint8_t>(listed[indexOf(*operation)])
            .store(1, std::memory_order_relaxed);
      } else if (bothBlocks && !failed.find(name)) {
        undefined.push_back({id, listedId});
      }
    }
  }
}

// The operations of `range` that no instruction lists. Of two operations of one name only the
// kept one can be listed; the other is a duplicate.
void findUnused(const ReportBuilder& store, IndexRange range,
                const std::vector<std::uint8_t>& listed, std::vector<OperationId>& unused) {
  for (std::size_t index = range.begin; index < range.end; ++index) {
    const auto id = idAt<OperationId>(index);
    if (!listed[index] && store.slots.find(store.program.operations[id].name) == id) {
      unused.push_back(id);
    }
  }
}

template <typename Record>
void appendAll(std::vector<std::vector<Record>>& parts, std::vector<Record>& into) {
  std::size_t total = into.size();
  for (const std::vector<Record>& part : parts) total += part.size();
  into.reserve(total);
  for (const std::vector<Record>& part : parts) into.insert(into.end(), part.begin(), part.end());
}

}  // namespace

DefinitionFindings checkDefinitions(const ReportBuilder& store, unsigned threads,
                                    WorkerThreads* workers) {
  const ProgramRecords& program = store.program;
  DefinitionFindings found;
  // A parse that gave up before the end of a block leaves none of it: nothing to compare.
  const bool bothBlocks =
      program.kept(ProgramBlock::Instructions) && program.kept(ProgramBlock::Operations);
  // Operations whose line did not parse, or that have no body, are defined all the same.
  SymbolMap failed;
  for (const FailedElementRecord& element : store.failedElements) failed.set(element.name, 1);
  for (const FailedElementRecord& element : store.emptyOperations) failed.set(element.name, 1);

  // The three blocks' duplicates and the instructions' lists, in ranges, at once.
  constexpr std::size_t kBlocks = 3;
  constexpr std::size_t kGrain = 4096;
  const std::vector<IndexRange> lists =
      splitEvenly(program.instructions.size(), 3 * std::size_t{threads}, kGrain);
  std::vector<std::uint8_t> listed(program.operations.size(), 0);
  std::vector<std::vector<UndefinedOperationRecord>> undefined(lists.size());
  std::vector<std::vector<DuplicateDefinitionRecord>> duplicates(kBlocks);
  runTasks(
      kBlocks + lists.size(), threads,
      [&](std::size_t task) {
        switch (task) {
          case 0:
            return findDuplicates(program.instructions, ProgramBlock::Instructions, duplicates[0]);
          case 1:
            return findDuplicateOperations(store, duplicates[1]);
          case 2:
            return findDuplicates(program.conditions, ProgramBlock::Conditions, duplicates[2]);
          default:
            return checkLists(store, lists[task - kBlocks], bothBlocks, failed, listed,
                              undefined[task - kBlocks]);
        }
      },
      workers);
  appendAll(undefined, found.undefined);
  appendAll(duplicates, found.duplicates);
  if (!bothBlocks) return found;

  const std::vector<IndexRange> operations =
      splitEvenly(program.operations.size(), 3 * std::size_t{threads}, kGrain);
  std::vector<std::vector<OperationId>> unused(operations.size());
  runTasks(
      operations.size(), threads,
      [&](std::size_t task) { findUnused(store, operations[task], listed, unused[task]); },
      workers);
  appendAll(unused, found.unused);
  return found;
}

}  // namespace vornix
