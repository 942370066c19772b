#include "frontend/element_lines.h"

#include <cassert>
#include <optional>

#include "frontend/program_builder.h"
#include "frontend/token_feed.h"
#include "parser.hpp"

namespace vornix {
namespace {

bool isIdName(int code) {
  return code == ID || code == COND_NAME || code == INST_NAME || code == OPER_NAME;
}

bool isArithmetic(int code) {
  return code == '+' || code == '-' || code == XOR_OPER || code == AND_OPER || code == OR_OPER;
}

bool isComparison(int code) {
  return code == NE_OP || code == LE_OP || code == GE_OP || code == G_OP || code == L_OP ||
         code == '=';
}

}  // namespace

bool ElementLines::read(ProgramBlock block, std::vector<LexedToken>& line, TokenFeed& source) {
  line_ = &line;
  source_ = &source;
  planned_ = 0;
  switch (block) {
    case ProgramBlock::Instructions:
      return instruction();
    case ProgramBlock::Operations:
      return operation();
    case ProgramBlock::Conditions:
      return condition();
  }
  return false;
}

int ElementLines::advance() {
  return source_->pull().code;
}

void ElementLines::plan(const Planned& planned) {
  assert(planned_ < kMostOperands);
  operands_[planned_++] = planned;
}

// INST_NAME '=' OPER_NAME... ENTER
bool ElementLines::instruction() {
  if (advance() != '=' || advance() != OPER_NAME) return false;
  const std::size_t first = currentIndex();
  while (advance() == OPER_NAME) {
  }
  if (current() != ENTER) return false;
  const std::vector<LexedToken>& line = *line_;
  const ListedId listed = builder_.listOperation({line[first].value, line[first].offset});
  for (std::size_t i = first + 1; i + 1 < line.size(); ++i) {
    builder_.listOperation({line[i].value, line[i].offset});
  }
  builder_.addInstruction({line[0].value, line[0].offset}, listed);
  return true;
}

// OPER_NAME ':' ENTER, OPER_NAME ':' id_name ENTER,
// OPER_NAME ':' l_operand ASSIGN_OPER right side
bool ElementLines::operation() {
  if (advance() != ':') return false;
  const int start = advance();
  if (start == ENTER) {  // an empty body makes no operation
    builder_.addEmptyOperation({(*line_)[0].value, (*line_)[0].offset});
    return true;
  }
  if (!isIdName(start)) return false;
  const std::uint32_t name = currentIndex();
  const TokenValue element{(*line_)[0].value, (*line_)[0].offset};
  if (advance() == ENTER) {
    const LexedToken& callee = (*line_)[name];
    const OperandId first = builder_.callee({callee.value, callee.offset});
    builder_.addOperation(element, {ExpressionKind::GeneralizedCall, first});
    return true;
  }
  Planned target{Planned::Form::Element, name, 0, 0, ElementKind::Signal};
  if (!elementSuffix(target)) return false;
  plan(target);
  if (current() != ASSIGN_OPER) return false;
  advance();
  const std::optional<Right> right = rightSide();
  if (!right) return false;
  const auto kind =
      *right == Right::Math ? ExpressionKind::MathAssignment : ExpressionKind::Assignment;
  builder_.addOperation(element, {kind, buildOperands()});
  return true;
}

// COND_NAME ':' l_operand ENTER, COND_NAME ':' l_operand comp_oper right side
bool ElementLines::condition() {
  if (advance() != ':') return false;
  advance();
  if (!operand(false)) return false;
  const TokenValue element{(*line_)[0].value, (*line_)[0].offset};
  ExpressionKind kind = ExpressionKind::SingleOperand;
  if (current() != ENTER) {
    if (!isComparison(current())) return false;
    advance();
    const std::optional<Right> right = rightSide();
    if (!right) return false;
    kind = *right == Right::Math ? ExpressionKind::MathComparison : ExpressionKind::Comparison;
  }
  builder_.addCondition(element, {kind, buildOperands()});
  return true;
}

// r_operand ENTER, '!' r_operand ENTER, r_operand arithm_oper r_operand ENTER
std::optional<ElementLines::Right> ElementLines::rightSide() {
  const bool negated = current() == '!';
  if (negated) advance();
  if (!operand(true)) return std::nullopt;
  if (current() == ENTER) return Right::Plain;
  if (negated || !isArithmetic(current())) return std::nullopt;
  advance();
  if (!operand(true) || current() != ENTER) return std::nullopt;
  return Right::Math;
}

bool ElementLines::operand(bool constantAllowed) {
  const int code = current();
  const std::uint32_t at = currentIndex();
  if (constantAllowed && (code == NUM || code == BINNUM)) {
    const ElementKind kind =
        code == NUM ? ElementKind::DecimalConstant : ElementKind::BinaryConstant;
    plan({Planned::Form::Constant, at, 0, 0, kind});
    advance();
    return true;
  }
  if (constantAllowed && code == HEXPREFIX) {
    if (advance() != HEXNUM) return false;
    const std::uint32_t digits = currentIndex();
    if (advance() != HEXSUFIX) return false;
    plan({Planned::Form::Constant, digits, 0, 0, ElementKind::HexConstant});
    advance();
    return true;
  }
  if (!isIdName(code)) return false;
  Planned planned{Planned::Form::Element, at, 0, 0, ElementKind::Signal};
  advance();
  if (!elementSuffix(planned)) return false;
  plan(planned);
  return true;
}

bool ElementLines::elementSuffix(Planned& planned) {
  if (current() == '[') {
    if (!isIdName(advance()) || advance() != ']') return false;
    advance();
    return true;
  }
  if (current() != '(') return true;
  const int inside = advance();
  if (isIdName(inside)) {
    if (advance() != ')') return false;
    planned.form = Planned::Form::BitOf;
    advance();
    return true;
  }
  if (inside != NUM) return false;
  const std::uint32_t first = currentIndex();
  const int after = advance();
  if (after == ')') {
    planned.form = Planned::Form::BitNumber;
    planned.first = first;
    advance();
    return true;
  }
  if (after != '-' || advance() != NUM) return false;
  const std::uint32_t second = currentIndex();
  if (advance() != ')') return false;
  planned.form = Planned::Form::RangeOf;
  planned.first = first;
  planned.second = second;
  advance();
  return true;
}

OperandId ElementLines::build(const Planned& planned) {
  const std::vector<LexedToken>& line = *line_;
  auto token = [&](std::size_t index) { return TokenValue{line[index].value, line[index].offset}; };
  switch (planned.form) {
    case Planned::Form::Constant:
      return builder_.constant(token(planned.name), planned.constantKind);
    case Planned::Form::BitOf:
      return builder_.element(token(planned.name), OperandShape::OneBit);
    case Planned::Form::BitNumber:
      return builder_.element(token(planned.name), builder_.bitNumber(token(planned.first)));
    case Planned::Form::RangeOf:
      return builder_.element(token(planned.name),
                              builder_.bitRange(token(planned.first), token(planned.second)));
    case Planned::Form::Element:
      break;
  }
  return builder_.element(token(planned.name), OperandShape::Whole);
}

OperandId ElementLines::buildOperands() {
  const OperandId first = build(operands_[0]);
  for (std::size_t i = 1; i < planned_; ++i) build(operands_[i]);
  return first;
}

}  // namespace vornix
