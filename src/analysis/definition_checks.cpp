#include "analysis/definition_checks.h"

#include <atomic>
#include <optional>
#include <utility>

#include "analysis/report_builder.h"
#include "common/parallel_tasks.h"
#include "common/symbol_map.h"

namespace vornix {
namespace {

constexpr std::uint32_t kNotYet = 0xFFFFFFFEu;  // a name met again, not yet in the second pass

constexpr std::size_t kGrain = 4096;

// The definitions of one block whose name an earlier one already has, each with the one just
// before it, found in passes over ranges of the block's table that run at once with the other
// blocks' and the lists' passes: the names that may be defined more than once (every name that
// is, and perhaps a few that are not), then the definitions of those names in each range, then,
// in text order, the few definitions found.
template <typename Table>
class DuplicateSearch {
  using Id = decltype(std::declval<const Table&>().nextFree());

 public:
  DuplicateSearch(const Table& table, ProgramBlock block, std::size_t parts)
      : table_(table),
        block_(block),
        ranges_(splitEvenly(table.size(), parts, kGrain)),
        candidates_(ranges_.size()),
        named_(ranges_.size()) {}

  std::size_t parts() const { return ranges_.size(); }

  // The first pass over range `part`: `recurs(index, name)` tells a name that may come again.
  template <typename Recurs>
  void findCandidates(std::size_t part, Recurs recurs) {
    forEach(part, [&](std::uint32_t index, Symbol name) {
      if (recurs(index, name)) candidates_[part].push_back(name);
    });
  }
  void mapCandidates() {
    for (const std::vector<Symbol>& names : candidates_) {
      for (const Symbol name : names) again_.set(name, kNotYet);
    }
    candidates_ = {};
  }
  // The second pass: the definitions of those names.
  void findNamed(std::size_t part) {
    forEach(part, [&](std::uint32_t index, Symbol name) {
      if (again_.find(name)) named_[part].push_back(index);
    });
  }
  void follow(std::vector<DuplicateDefinitionRecord>& found) {
    for (const std::vector<std::uint32_t>& indices : named_) {
      for (const std::uint32_t index : indices) {
        const Symbol name = table_[idAt<Id>(index)].name;
        const std::uint32_t earlier = *again_.find(name);
        if (earlier != kNotYet) found.push_back({block_, index, earlier});
        again_.set(name, index);
      }
    }
  }

 private:
  template <typename Visit>
  void forEach(std::size_t part, Visit visit) const {
    for (std::size_t index = ranges_[part].begin; index < ranges_[part].end; ++index) {
      visit(static_cast<std::uint32_t>(index), table_[idAt<Id>(index)].name);
    }
  }

  const Table& table_;
  ProgramBlock block_;
  std::vector<IndexRange> ranges_;
  std::vector<std::vector<Symbol>> candidates_;
  SymbolMap again_;
  std::vector<std::vector<std::uint32_t>> named_;
};

// A map of every name would hold a few million entries for a large program, so the first pass
// marks, in one bit a hash of each name picks, the names met before: every name defined twice,
// and a few whose hashes meet, whichever range comes first.
class HashedNames {
 public:
  explicit HashedNames(std::size_t count) {
    while ((std::uint64_t{1} << (64 - shift_)) < 16 * std::uint64_t{count} && shift_ > 6) {
      --shift_;  // sixteen bits a definition or more
    }
    seen_.assign(((std::uint64_t{1} << (64 - shift_)) + 63) / 64, 0);
  }
  bool metBefore(Symbol name) {
    const std::uint64_t bit = (name.bits() * 0x9E3779B97F4A7C15u) >> shift_;
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    return (std::atomic_ref<std::uint64_t>(seen_[bit / 64])
                .fetch_or(mask, std::memory_order_relaxed) &
            mask) != 0;
  }

 private:
  unsigned shift_ = 64 - 6;  // 64 bits a word
  std::vector<std::uint64_t> seen_;
};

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
void appendAll(const std::vector<std::vector<Record>>& parts, std::vector<Record>& into) {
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

  // The instructions' lists and the first pass of each block's duplicates, in ranges, at once.
  // The operations need no hashed names: a name's slot holds its last operation, so the names of
  // every other operation are those defined again.
  const std::size_t parts = 3 * std::size_t{threads};
  DuplicateSearch instructions(program.instructions, ProgramBlock::Instructions, parts);
  DuplicateSearch operations(program.operations, ProgramBlock::Operations, parts);
  DuplicateSearch conditions(program.conditions, ProgramBlock::Conditions, parts);
  HashedNames instructionNames(program.instructions.size());
  HashedNames conditionNames(program.conditions.size());
  const std::vector<IndexRange> lists = splitEvenly(program.instructions.size(), parts, kGrain);
  std::vector<std::uint8_t> listed(program.operations.size(), 0);
  std::vector<std::vector<UndefinedOperationRecord>> undefined(lists.size());
  runTasks(
      lists.size() + instructions.parts() + operations.parts() + conditions.parts(), threads,
      [&](std::size_t task) {
        if (task < instructions.parts()) {
          return instructions.findCandidates(
              task, [&](std::uint32_t, Symbol name) { return instructionNames.metBefore(name); });
        }
        task -= instructions.parts();
        if (task < operations.parts()) {
          return operations.findCandidates(task, [&](std::uint32_t index, Symbol name) {
            return store.slots.find(name) != idAt<OperationId>(index);
          });
        }
        task -= operations.parts();
        if (task < conditions.parts()) {
          return conditions.findCandidates(
              task, [&](std::uint32_t, Symbol name) { return conditionNames.metBefore(name); });
        }
        task -= conditions.parts();
        checkLists(store, lists[task], bothBlocks, failed, listed, undefined[task]);
      },
      workers);
  appendAll(undefined, found.undefined);
  instructions.mapCandidates();
  operations.mapCandidates();
  conditions.mapCandidates();

  // The second pass of the duplicates and the operations no list names, in ranges, at once.
  const std::vector<IndexRange> unlisted =
      bothBlocks ? splitEvenly(program.operations.size(), parts, kGrain)
                 : std::vector<IndexRange>{};
  std::vector<std::vector<OperationId>> unused(unlisted.size());
  runTasks(
      instructions.parts() + operations.parts() + conditions.parts() + unlisted.size(), threads,
      [&](std::size_t task) {
        if (task < instructions.parts()) return instructions.findNamed(task);
        task -= instructions.parts();
        if (task < operations.parts()) return operations.findNamed(task);
        task -= operations.parts();
        if (task < conditions.parts()) return conditions.findNamed(task);
        task -= conditions.parts();
        findUnused(store, unlisted[task], listed, unused[task]);
      },
      workers);
  instructions.follow(found.duplicates);
  operations.follow(found.duplicates);
  conditions.follow(found.duplicates);
  appendAll(unused, found.unused);
  return found;
}

}  // namespace vornix
