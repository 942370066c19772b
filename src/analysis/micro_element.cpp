#include "analysis/micro_element.h"

#include "common/text.h"

namespace vornix {
namespace {

std::uint64_t nextSequence() {
  static std::uint64_t counter = 0;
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

// Linking and the check protocol follow.
void MicroInstruction::link(const MicroOperationMap&) {}
void MicroInstruction::check(ReportSet&) {}
void MicroInstruction::findRaceConditions() {}
void MicroOperation::check(ReportSet&) {}
void LogicalCondition::check(ReportSet&) {}

}  // namespace vornix
