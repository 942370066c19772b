#include "analysis/expression.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "analysis/report_set.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

// Decimal text to int, saturating at the 32-bit limits.
std::int32_t saturatedValue(const std::string& text) {
  errno = 0;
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

// Checks are implemented with the access rules.
void ElementAccess::check(ReportSet&, AccessKind) const {}
void MathOperation::check(ReportSet&) const {}
void AssignmentExpression::check(ReportSet&) const {}
void GeneralizedCallExpression::check(ReportSet&) const {}
void BoolOperandExpression::check(ReportSet&) const {}
void BoolComparisonExpression::check(ReportSet&) const {}
std::int64_t accessWidth(const ElementAccess&) { return 0; }

}  // namespace vornix
