#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "analysis/access_entry.h"

namespace vornix {

struct ElementDeclaration;
struct ReportSet;

// The two bounds of x(A-B), in the order written.
struct BitRange {
  BitRange(std::string firstText, std::string secondText);
  std::string firstText;
  std::string secondText;
  std::int32_t first = 0;  // saturated at the 32-bit limits
  std::int32_t second = 0;
};

// One operand as written.
class ElementAccess {
 public:
  ElementAccess(const ElementDeclaration* declaration, std::unique_ptr<BitRange> bitRange,
                std::optional<std::string> index, std::optional<std::string> bit, std::string name);

  // Records the operand with `kind`: an access report when declared, a name error otherwise.
  void check(ReportSet& set, AccessKind kind) const;

  const ElementDeclaration* declaration = nullptr;
  std::unique_ptr<BitRange> bitRange;
  std::optional<std::string> index;
  std::optional<std::string> bit;
  std::string name;
  std::uint32_t offset = 0;  // where the name starts in the program
};

// The number of bits an operand touches; only for accesses with a declaration.
std::int64_t accessWidth(const ElementAccess& access);

// b op c; the operator is not kept.
class MathOperation {
 public:
  MathOperation(std::unique_ptr<ElementAccess> left, std::unique_ptr<ElementAccess> right);
  void check(ReportSet& set) const;

  std::unique_ptr<ElementAccess> left;
  std::unique_ptr<ElementAccess> right;
};

class Expression {
 public:
  virtual ~Expression() = default;
  virtual void check(ReportSet& set) const = 0;
};

class OperationExpression : public Expression {};

// a := b, a := !b, a := b op c. Exactly one of `source` and `math` is set.
class AssignmentExpression : public OperationExpression {
 public:
  AssignmentExpression(std::unique_ptr<ElementAccess> target, std::unique_ptr<ElementAccess> source,
                       std::unique_ptr<MathOperation> math);
  void check(ReportSet& set) const override;

  std::unique_ptr<ElementAccess> target;
  std::unique_ptr<ElementAccess> source;
  std::unique_ptr<MathOperation> math;
};

// A micro-operation body that is a single name.
class GeneralizedCallExpression : public OperationExpression {
 public:
  explicit GeneralizedCallExpression(std::unique_ptr<ElementAccess> access);
  void check(ReportSet& set) const override;

  std::unique_ptr<ElementAccess> access;
};

class BooleanExpression : public Expression {
 public:
  virtual bool isSingleOperand() const = 0;
};

class BoolOperandExpression : public BooleanExpression {
 public:
  explicit BoolOperandExpression(std::unique_ptr<ElementAccess> operand);
  void check(ReportSet& set) const override;
  bool isSingleOperand() const override { return true; }

  std::unique_ptr<ElementAccess> operand;
};

// a cmp b, a cmp !b, a cmp b op c. Exactly one of `source` and `math` is set.
class BoolComparisonExpression : public BooleanExpression {
 public:
  BoolComparisonExpression(std::unique_ptr<ElementAccess> left,
                           std::unique_ptr<ElementAccess> source,
                           std::unique_ptr<MathOperation> math);
  void check(ReportSet& set) const override;
  bool isSingleOperand() const override { return false; }

  std::unique_ptr<ElementAccess> left;
  std::unique_ptr<ElementAccess> source;
  std::unique_ptr<MathOperation> math;
};

// Calls `visit` with every operand of the expression in the order written.
void forEachAccess(const Expression& expression,
                   const std::function<void(const ElementAccess&)>& visit);

}  // namespace vornix
