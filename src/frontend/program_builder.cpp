#include "frontend/program_builder.h"

#include <cstdint>
#include <limits>

#include "analysis/report_builder.h"

namespace vornix {
namespace {

// The value of a NUM token's digits, saturated at the 32-bit limit.
std::int32_t saturatedValue(std::string_view digits) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (char digit : digits) value = std::min(kMax + 1, value * 10 + (digit - '0'));
  return static_cast<std::int32_t>(std::min(value, kMax));
}

}  // namespace

OperandId ProgramBuilder::element(TokenValue name, OperandShape shape) {
  return store_.program.addOperand(name.symbol, name.offset, store_.declarations.find(name.symbol),
                                   shape);
}

OperandShape ProgramBuilder::bitRange(TokenValue first, TokenValue second) {
  const std::string_view last = store_.symbols.text(second.symbol).view();
  const auto length = static_cast<std::uint32_t>(second.offset - first.offset + last.size());
  return OperandShape::range(store_.program.bitRanges.append(
      {value(first), saturatedValue(last), first.offset, length, false}));
}

OperandShape ProgramBuilder::bitNumber(TokenValue bit) {
  const std::int32_t number = value(bit);
  const auto length = static_cast<std::uint32_t>(store_.symbols.text(bit.symbol).view().size());
  return OperandShape::range(
      store_.program.bitRanges.append({number, number, bit.offset, length, true}));
}

std::int32_t ProgramBuilder::value(TokenValue number) const {
  return saturatedValue(store_.symbols.text(number.symbol).view());
}

OperandId ProgramBuilder::constant(TokenValue text, ElementKind kind) {
  const DeclarationId declaration = store_.declarations.constant(text.symbol, kind, store_.symbols);
  return store_.program.addOperand(text.symbol, text.offset, declaration, OperandShape::Whole);
}

OperandId ProgramBuilder::callee(TokenValue name) {
  return store_.program.addOperand(name.symbol, name.offset, none<DeclarationId>(),
                                   OperandShape::Whole);
}

ListedId ProgramBuilder::listOperation(TokenValue name) {
  return store_.program.listed.append({name.symbol, name.offset});
}

void ProgramBuilder::addInstruction(TokenValue name, ListedId firstListed) {
  ProgramRecords& program = store_.program;
  program.instructions.append(
      {name.symbol, name.offset, spanFrom(firstListed, program.listed.nextFree())});
}

void ProgramBuilder::addOperation(TokenValue name, Expression body) {
  store_.program.operations.append({name.symbol, name.offset, body});
}

void ProgramBuilder::addCondition(TokenValue name, Expression condition) {
  store_.program.conditions.append({name.symbol, name.offset, condition});
}

void ProgramBuilder::addFailedElement(TokenValue name) {
  store_.failedElements.push_back({name.symbol, name.offset});
}

void ProgramBuilder::addEmptyOperation(TokenValue name) {
  store_.emptyOperations.push_back({name.symbol, name.offset});
}

void ProgramBuilder::keep(ProgramBlock block) {
  store_.program.keep(block);
}

}  // namespace vornix
