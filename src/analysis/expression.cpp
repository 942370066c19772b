#include "analysis/expression.h"

#include <climits>
#include <cstdlib>

#include "analysis/report_set.h"
#include "common/text.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

constexpr const char* kZeroConstant = "0";
constexpr const char* kOneConstant = "1";
constexpr const char* kMathResultName = "math operation result";

std::unique_ptr<AccessReport> singleAccess(const ElementAccess& access, AccessKind kind) {
  auto report = std::make_unique<AccessReport>();
  report->entries.push_back(AccessEntry{&access, kind});
  return report;
}

void reportMismatch(ReportSet& set, const ElementAccess& first, const ElementAccess& second,
                    bool warning) {
  auto mismatch = std::make_unique<WidthMismatch>(WidthMismatch{
      first.name, intToText(accessWidth(first)), second.name, intToText(accessWidth(second))});
  set.rangeErrors.push_back(
      std::make_unique<RangeErrorReport>(std::move(mismatch), warning, &first));
}

void reportResultMismatch(ReportSet& set, const ElementAccess& first, std::int64_t resultWidth) {
  auto mismatch = std::make_unique<WidthMismatch>(WidthMismatch{
      first.name, intToText(accessWidth(first)), kMathResultName, intToText(resultWidth)});
  set.rangeErrors.push_back(std::make_unique<RangeErrorReport>(std::move(mismatch), false, &first));
}

// The width a math operation yields, read from the set its check filled: known only when its
// operands agreed and at least one of them is declared.
std::optional<std::int64_t> resultWidth(const ReportSet& mathReports) {
  if (!mathReports.rangeErrors.empty() || mathReports.accessReports.empty()) return std::nullopt;
  return accessWidth(*mathReports.accessReports.front()->entries.front().access);
}

// Checks `math` in a set of its own and compares `side` with the result width; the math
// operation's reports follow any mismatch found here.
void checkAgainstResult(ReportSet& set, const ElementAccess& side, const MathOperation& math) {
  ReportSet result;
  math.check(result);
  std::optional<std::int64_t> width = resultWidth(result);
  if (side.declaration && width && *width != accessWidth(side)) {
    reportResultMismatch(set, side, *width);
  }
  set.appendFrom(result);
}

// a := b and a := !b; the constant 0 fits every target.
void checkPlainSource(ReportSet& set, const ElementAccess& target, const ElementAccess& source) {
  source.check(set, AccessKind::Read);
  if (!target.declaration || !source.declaration) return;
  if (source.name == kZeroConstant) return;
  if (accessWidth(source) == accessWidth(target)) return;
  reportMismatch(set, target, source, false);
}

// x := x + 1: the same declaration on both sides (or none on both) and the constant 1.
bool isIncrement(const ElementAccess& target, const MathOperation& math) {
  if (target.declaration != math.left->declaration) return false;
  const ElementDeclaration* step = math.right->declaration;
  return step && isConstantKind(step->kind) && step->name == kOneConstant;
}

// A comparison operand joins the comparison's one access record, or is a name error.
void recordOperand(ReportSet& set, AccessReport& operands, const ElementAccess& access) {
  if (!access.declaration) {
    set.nameErrors.push_back(std::make_unique<NameErrorReport>(access.name, &access));
    return;
  }
  operands.entries.push_back(AccessEntry{&access, AccessKind::Read});
}

// Decimal text to int, saturating at the 32-bit limits.
std::int32_t saturatedValue(const std::string& text) {
  long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace

BitRange::BitRange(std::string firstText, std::string secondText)
    : firstText(std::move(firstText)),
      secondText(std::move(secondText)),
      first(saturatedValue(this->firstText)),
      second(saturatedValue(this->secondText)) {}

ElementAccess::ElementAccess(const ElementDeclaration* declaration,
                             std::unique_ptr<BitRange> bitRange, std::optional<std::string> index,
                             std::optional<std::string> bit, std::string name)
    : declaration(declaration),
      bitRange(std::move(bitRange)),
      index(std::move(index)),
      bit(std::move(bit)),
      name(std::move(name)) {}

MathOperation::MathOperation(std::unique_ptr<ElementAccess> left,
                             std::unique_ptr<ElementAccess> right)
    : left(std::move(left)), right(std::move(right)) {}

AssignmentExpression::AssignmentExpression(std::unique_ptr<ElementAccess> target,
                                           std::unique_ptr<ElementAccess> source,
                                           std::unique_ptr<MathOperation> math)
    : target(std::move(target)), source(std::move(source)), math(std::move(math)) {}

GeneralizedCallExpression::GeneralizedCallExpression(std::unique_ptr<ElementAccess> access)
    : access(std::move(access)) {}

BoolOperandExpression::BoolOperandExpression(std::unique_ptr<ElementAccess> operand)
    : operand(std::move(operand)) {}

BoolComparisonExpression::BoolComparisonExpression(std::unique_ptr<ElementAccess> left,
                                                   std::unique_ptr<ElementAccess> source,
                                                   std::unique_ptr<MathOperation> math)
    : left(std::move(left)), source(std::move(source)), math(std::move(math)) {}

std::int64_t accessWidth(const ElementAccess& access) {
  if (access.bitRange) {
    std::int64_t span = std::int64_t{access.bitRange->first} - access.bitRange->second;
    return (span < 0 ? -span : span) + 1;
  }
  if (access.bit) return 1;
  return access.declaration->width;
}

void ElementAccess::check(ReportSet& set, AccessKind kind) const {
  if (!declaration) {
    set.nameErrors.push_back(std::make_unique<NameErrorReport>(name, this));
    return;
  }
  set.accessReports.push_back(singleAccess(*this, kind));
}

void MathOperation::check(ReportSet& set) const {
  left->check(set, AccessKind::Read);
  right->check(set, AccessKind::Read);
  if (!left->declaration || !right->declaration) return;
  if (accessWidth(*left) == accessWidth(*right)) return;
  bool withConstant =
      isConstantKind(left->declaration->kind) || isConstantKind(right->declaration->kind);
  reportMismatch(set, *left, *right, withConstant);
}

void AssignmentExpression::check(ReportSet& set) const {
  target->check(set, AccessKind::Write);
  if (source) {
    checkPlainSource(set, *target, *source);
    return;
  }
  if (isIncrement(*target, *math)) return;
  checkAgainstResult(set, *target, *math);
}

void GeneralizedCallExpression::check(ReportSet& set) const {
  set.accessReports.push_back(singleAccess(*access, AccessKind::GeneralizedCall));
}

void BoolOperandExpression::check(ReportSet& set) const {
  operand->check(set, AccessKind::Read);
}

void BoolComparisonExpression::check(ReportSet& set) const {
  auto operands = std::make_unique<AccessReport>();
  recordOperand(set, *operands, *left);
  if (source) {
    recordOperand(set, *operands, *source);
    if (left->declaration && source->declaration && accessWidth(*left) != accessWidth(*source)) {
      reportMismatch(set, *left, *source, false);
    }
  } else {
    checkAgainstResult(set, *left, *math);
  }
  if (!operands->entries.empty()) set.accessReports.push_back(std::move(operands));
}

void forEachAccess(const Expression& expression,
                   const std::function<void(const ElementAccess&)>& visit) {
  auto sides = [&](const ElementAccess& first, const ElementAccess* source,
                   const MathOperation* math) {
    visit(first);
    if (source) visit(*source);
    if (math) {
      visit(*math->left);
      visit(*math->right);
    }
  };
  if (auto* assignment = dynamic_cast<const AssignmentExpression*>(&expression)) {
    sides(*assignment->target, assignment->source.get(), assignment->math.get());
  } else if (auto* call = dynamic_cast<const GeneralizedCallExpression*>(&expression)) {
    visit(*call->access);
  } else if (auto* operand = dynamic_cast<const BoolOperandExpression*>(&expression)) {
    visit(*operand->operand);
  } else if (auto* comparison = dynamic_cast<const BoolComparisonExpression*>(&expression)) {
    sides(*comparison->left, comparison->source.get(), comparison->math.get());
  }
}

}  // namespace vornix
