#include "analysis/micro_element.h"

#include <atomic>
#include <iterator>

#include "analysis/race_analysis.h"
#include "common/text.h"

namespace vornix {
namespace {

std::uint64_t nextSequence() {
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

bool MicroElementOrder::operator()(const MicroElement* a, const MicroElement* b) const {
  return a->sequence < b->sequence;
}

MicroElement::MicroElement(std::string name) : name(std::move(name)), sequence(nextSequence()) {}

MicroInstruction::MicroInstruction(std::string name,
                                   std::unique_ptr<std::vector<std::string>> operationNames)
    : MicroElement(std::move(name)), operationNames(std::move(operationNames)) {
  toUpperInPlace(this->name);
}

MicroOperation::MicroOperation(std::string name, std::unique_ptr<OperationExpression> body)
    : MicroElement(std::move(name)), body(std::move(body)) {}

LogicalCondition::LogicalCondition(std::string name, std::unique_ptr<BooleanExpression> condition)
    : MicroElement(std::move(name)), condition(std::move(condition)) {}

void MicroInstruction::link(const MicroOperationMap& microOperations) {
  if (!operationNames) return;
  listed.reserve(operationNames->size());
  for (std::size_t i = 0; i < operationNames->size(); ++i) {
    std::string& operationName = (*operationNames)[i];
    auto found = microOperations.find(operationName);
    MicroOperation* operation = found == microOperations.end() ? nullptr : found->second.get();
    if (operation) operations.insert(operation);
    std::uint32_t offset = i < operationNameOffsets.size() ? operationNameOffsets[i] : 0;
    listed.push_back({std::move(operationName), operation, offset});
  }
  operationNames.reset();
}

void MicroInstruction::check(ReportSet& target) {
  for (MicroOperation* operation : operations) operation->check(reports);
  reports.raceConditions = findRaceConditions(reports.accessReports);
  reports.destroyReports(kPortErrors | kNameErrors | kRangeErrors | kAccessReports);
  reports.bindReports(this, kRaceConditions);
  auto& races = reports.raceConditions;
  target.raceConditions.insert(target.raceConditions.end(), std::make_move_iterator(races.begin()),
                               std::make_move_iterator(races.end()));
  races.clear();
}

void MicroOperation::check(ReportSet& target) {
  body->check(reports);
  reports.bindReports(this, kAllReports);
  target.appendFrom(reports);
}

void LogicalCondition::check(ReportSet& target) {
  condition->check(reports);
  reports.bindReports(this, kAllReports);
  target.appendFrom(reports);
}

}  // namespace vornix
