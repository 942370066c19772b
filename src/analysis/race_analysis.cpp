#include "analysis/race_analysis.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "analysis/accesses.h"
#include "analysis/report_builder.h"

namespace vornix {
namespace {

constexpr std::uint8_t kRead = 1;
constexpr std::uint8_t kWritten = 2;

// One entry of an operation's signature: a declared, non-constant element it reads or writes,
// in one word that sorts by declaration, then operation (the order races are reported in), then
// read before written. Declaration ids stay below 2^31 (see OperandDetail).
class Touch {
 public:
  Touch(DeclarationId element, OperationId operation, bool written)
      : key_((std::uint64_t{static_cast<std::uint32_t>(element)} << 33) |
             (std::uint64_t{static_cast<std::uint32_t>(operation)} << 1) | (written ? 1 : 0)) {}

  DeclarationId element() const { return static_cast<DeclarationId>(key_ >> 33); }
  OperationId operation() const { return static_cast<OperationId>((key_ >> 1) & 0xFFFFFFFFu); }
  std::uint8_t role() const { return (key_ & 1) != 0 ? kWritten : kRead; }
  // The same element and operation.
  bool sameOperation(Touch other) const { return (key_ >> 1) == (other.key_ >> 1); }

  friend bool operator<(Touch a, Touch b) { return a.key_ < b.key_; }

 private:
  std::uint64_t key_;
};
static_assert(sizeof(Touch) == 8);

class RaceFinder {
 public:
  RaceFinder(const ReportBuilder& store, ReportRecords& reports)
      : store_(store), reports_(reports) {}

  void instruction(InstructionId id) {
    const MicroInstructionRecord& instruction = store_.program.instructions[id];
    if (instruction.listed.size() < 2) return;  // a race needs two operations
    touches_.clear();
    // At most three accesses an operation: room for all at once, so that a wide instruction's
    // touches are not copied as they grow.
    touches_.reserve(3 * std::size_t{instruction.listed.size()});
    for (ListedId listed : instruction.listed) {
      if (auto operation = store_.slots.find(store_.program.listed[listed].name)) {
        addSignature(*operation);
      }
    }
    std::sort(touches_.begin(), touches_.end());
    for (auto group = touches_.begin(); group != touches_.end();) {
      auto end = std::find_if(group, touches_.end(), [&](const Touch& touch) {
        return touch.element() != group->element();
      });
      report(id, group, end);
      group = end;
    }
  }

 private:
  void addSignature(OperationId operation) {
    const Expression body = store_.program.operations[operation].body;
    for (const RecordedAccess& access :
         recordedAccesses(store_.program, store_.declarations, body)) {
      const DeclarationId element = store_.program.declarationOf(access.operand);
      if (access.kind == AccessKind::GeneralizedCall || store_.declarations.isConstant(element)) {
        continue;
      }
      touches_.emplace_back(element, operation, access.kind == AccessKind::Write);
    }
  }

  // The touches of one element, sorted by operation.
  void report(InstructionId instruction, std::vector<Touch>::const_iterator begin,
              std::vector<Touch>::const_iterator end) {
    std::uint8_t roles = 0;
    std::size_t operations = 0;
    for (auto touch = begin; touch != end; ++touch) {
      roles |= touch->role();
      if (touch == begin || !touch->sameOperation(*(touch - 1))) ++operations;
    }
    if (roles != (kRead | kWritten) || operations < 2) return;
    ReportRecords& reports = reports_;
    const RaceMemberId first = reports.raceMembers.nextFree();
    for (auto touch = begin; touch != end; ++touch) {
      if (touch == begin || !touch->sameOperation(*(touch - 1))) {
        reports.raceMembers.append(touch->operation());
      }
    }
    reports.races.append(
        {instruction, begin->element(), spanFrom(first, reports.raceMembers.nextFree())});
  }

  const ReportBuilder& store_;
  ReportRecords& reports_;
  std::vector<Touch> touches_;
};

// In a big program an instruction's operations can lie anywhere, and its search waits on memory
// at each link from a listed name to the operation's accesses: the name's slot, the
// operation's record, its operands. The search starts loading them ahead of the instruction it
// is at, one link per stage, each stage this many instructions after the one before.
constexpr std::size_t kStageDistance = 4;

class LookAhead {
 public:
  explicit LookAhead(const ReportBuilder& store) : store_(store) {}

  // Ahead of the search at `index`, in `instructions`.
  void before(std::size_t index, IndexRange instructions) {
    if (index + kStageDistance < instructions.end) loadOperands(index + kStageDistance);
    if (index + 2 * kStageDistance < instructions.end) loadRecords(index + 2 * kStageDistance);
    if (index + 3 * kStageDistance < instructions.end) loadSlots(index + 3 * kStageDistance);
  }

 private:
  template <typename Visit>
  void forEachListed(std::size_t index, Visit visit) const {
    const MicroInstructionRecord& instruction =
        store_.program.instructions[idAt<InstructionId>(index)];
    if (instruction.listed.size() < 2) return;
    for (ListedId listed : instruction.listed) visit(store_.program.listed[listed].name);
  }

  void loadSlots(std::size_t index) const {
    forEachListed(index, [&](Symbol name) { store_.slots.prefetch(name); });
  }
  void loadRecords(std::size_t index) const {
    forEachListed(index, [&](Symbol name) {
      if (auto operation = store_.slots.find(name)) {
        __builtin_prefetch(&store_.program.operations[*operation]);
      }
    });
  }
  void loadOperands(std::size_t index) const {
    const auto& operands = store_.program.operands;
    forEachListed(index, [&](Symbol name) {
      const auto operation = store_.slots.find(name);
      if (!operation) return;
      const OperandId first = store_.program.operations[*operation].body.first;
      if (indexOf(first) < operands.size()) __builtin_prefetch(&operands[first]);
    });
  }

  const ReportBuilder& store_;
};

}  // namespace

void findRaceConditions(ReportBuilder& store) {
  findRaceConditions(store, {0, store.program.instructions.size()}, store.reports);
}

void findRaceConditions(const ReportBuilder& store, IndexRange instructions,
                        ReportRecords& reports) {
  RaceFinder finder(store, reports);
  LookAhead lookAhead(store);
  for (std::size_t index = instructions.begin; index < instructions.end; ++index) {
    lookAhead.before(index, instructions);
    finder.instruction(idAt<InstructionId>(index));
  }
}

}  // namespace vornix
