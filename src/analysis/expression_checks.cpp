#include "analysis/expression_checks.h"

#include "analysis/accesses.h"
#include "analysis/program_declarations.h"
#include "analysis/program_records.h"
#include "analysis/report_records.h"

namespace vornix {

bool ExpressionChecks::declared(OperandId operand) const {
  return records_.declarationOf(operand) != none<DeclarationId>();
}

std::int64_t ExpressionChecks::width(OperandId operand) const {
  return accessWidth(records_, declarations_, operand);
}

void ExpressionChecks::nameOf(Symbol element, OperandId operand) {
  if (!declared(operand)) {
    reports_.nameErrors.append({element, operand, records_.operands[operand].name});
  }
}

void ExpressionChecks::mismatch(Symbol element, OperandId first, OperandId second, bool warning,
                                bool againstResult) {
  reports_.rangeErrors.append({element, first, second, warning, againstResult});
}

void ExpressionChecks::check(Symbol element, Expression expression) {
  auto at = [&](std::size_t position) { return records_.operand(expression, position); };
  switch (expression.kind) {
    case ExpressionKind::Assignment:
      checkAssignment(element, at(0), at(1));
      return;
    case ExpressionKind::MathAssignment:
      checkMathAssignment(element, at(0), at(1), at(2));
      return;
    case ExpressionKind::GeneralizedCall:
      return;  // whether the operator exists is the generalized-call walk's question
    case ExpressionKind::SingleOperand:
      nameOf(element, at(0));
      return;
    case ExpressionKind::Comparison:
      checkComparison(element, at(0), at(1));
      return;
    case ExpressionKind::MathComparison:
      checkMathComparison(element, at(0), at(1), at(2));
      return;
  }
}

// a := b and a := !b; the constant 0 fits every target.
void ExpressionChecks::checkAssignment(Symbol element, OperandId target, OperandId source) {
  nameOf(element, target);
  nameOf(element, source);
  if (!declared(target) || !declared(source)) return;
  if (records_.operands[source].name == declarations_.zeroText()) return;
  if (width(source) != width(target)) mismatch(element, target, source, false, false);
}

void ExpressionChecks::checkMathAssignment(Symbol element, OperandId target, OperandId left,
                                           OperandId right) {
  nameOf(element, target);
  if (isIncrement(records_, declarations_, target, left, right)) return;
  checkMath(element, target, left, right);
}

// a cmp b and a cmp !b: no exemption for 0, no warning for constants.
void ExpressionChecks::checkComparison(Symbol element, OperandId left, OperandId source) {
  nameOf(element, left);
  nameOf(element, source);
  if (declared(left) && declared(source) && width(left) != width(source)) {
    mismatch(element, left, source, false, false);
  }
}

void ExpressionChecks::checkMathComparison(Symbol element, OperandId left, OperandId mathLeft,
                                           OperandId mathRight) {
  nameOf(element, left);
  checkMath(element, left, mathLeft, mathRight);
}

// The operands of a math operation must agree (a constant among them makes a mismatch a
// warning); only when they do, and one is declared, does the result have a width: the left
// operand's when it is declared, else the right one's.
void ExpressionChecks::checkMath(Symbol element, OperandId side, OperandId left, OperandId right) {
  nameOf(element, left);
  nameOf(element, right);
  const bool leftDeclared = declared(left);
  const bool rightDeclared = declared(right);
  if (leftDeclared && rightDeclared && width(left) != width(right)) {
    const bool withConstant = declarations_.isConstant(records_.declarationOf(left)) ||
                              declarations_.isConstant(records_.declarationOf(right));
    mismatch(element, left, right, withConstant, false);
    return;
  }
  if (!leftDeclared && !rightDeclared) return;
  const OperandId result = leftDeclared ? left : right;
  if (declared(side) && width(result) != width(side)) mismatch(element, side, result, false, true);
}

}  // namespace vornix
