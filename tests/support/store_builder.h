#pragma once

// Builds a store's records by hand, operand by operand, as the parser would, so that check
// tests read as "records in, findings out"; and renders a store's findings compactly.

#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/accesses.h"
#include "analysis/check_stages.h"
#include "analysis/expression_checks.h"
#include "analysis/report_builder.h"
#include "frontend/program_builder.h"
#include "specification/declaration_table.h"
#include "specification/element_declaration.h"

namespace vornix::testing {

// An operand as a test writes it.
struct OperandSpec {
  enum class Form { Element, Decimal, Hex, Binary };
  Form form = Form::Element;
  std::string text;  // the name, or the constant's text as the scanner delivers it
  OperandShape shape = OperandShape::Whole;
  std::string first, second;  // the bounds of a bit range
};

// x (also x[i]), x(N), x(A-B), and constants.
inline OperandSpec whole(std::string name) {
  return {OperandSpec::Form::Element, name, OperandShape::Whole, "", ""};
}
inline OperandSpec bit(std::string name) {
  return {OperandSpec::Form::Element, name, OperandShape::OneBit, "", ""};
}
inline OperandSpec bits(std::string name, std::string first, std::string second) {
  return {OperandSpec::Form::Element, name, OperandShape::Whole, first, second};
}
inline OperandSpec decimal(std::string digits) {
  return {OperandSpec::Form::Decimal, digits, OperandShape::Whole, "", ""};
}
inline OperandSpec hex(std::string digits) {
  return {OperandSpec::Form::Hex, digits, OperandShape::Whole, "", ""};
}
inline OperandSpec binary(std::string quoted) {
  return {OperandSpec::Form::Binary, quoted, OperandShape::Whole, "", ""};
}

class StoreBuilder {
 public:
  void declare(const std::string& name, std::int32_t width, ElementKind kind,
               std::int32_t size = 1) {
    declarations.addDeclaration(std::make_unique<ElementDeclaration>(name, width, size, kind));
  }

  // Expressions; their operands are appended in the order given.
  Expression assign(const OperandSpec& target, const OperandSpec& source) {
    return expression(ExpressionKind::Assignment, {target, source});
  }
  Expression assign(const OperandSpec& target, const OperandSpec& left, const OperandSpec& right) {
    return expression(ExpressionKind::MathAssignment, {target, left, right});
  }
  Expression call(const std::string& callee) {
    Expression body{ExpressionKind::GeneralizedCall, builder().callee(token(callee))};
    return body;
  }
  Expression single(const OperandSpec& operand) {
    return expression(ExpressionKind::SingleOperand, {operand});
  }
  Expression compare(const OperandSpec& left, const OperandSpec& source) {
    return expression(ExpressionKind::Comparison, {left, source});
  }
  Expression compare(const OperandSpec& left, const OperandSpec& mathLeft,
                     const OperandSpec& mathRight) {
    return expression(ExpressionKind::MathComparison, {left, mathLeft, mathRight});
  }

  // Elements, in creation order.
  void operation(const std::string& name, Expression body) {
    builder().addOperation(token(name), body);
  }
  void condition(const std::string& name, Expression condition) {
    builder().addCondition(token(name), condition);
  }
  void instruction(const std::string& name, const std::vector<std::string>& listed) {
    std::optional<ListedId> first;
    for (const std::string& operation : listed) {
      const ListedId id = builder().listOperation(token(operation));
      if (!first) first = id;
    }
    builder().addInstruction(token(name), first.value_or(store.program.listed.nextFree()));
  }
  // The parse is over: every block kept and the operations slotted.
  void finishParse() {
    for (ProgramBlock block :
         {ProgramBlock::Instructions, ProgramBlock::Operations, ProgramBlock::Conditions}) {
      store.program.keep(block);
    }
    linkMicroOperations(store);
  }

  std::string text(Symbol symbol) const { return store.symbols.str(symbol); }
  TokenValue token(const std::string& text) {
    return TokenValue{store.symbols.internLowered(text), 0};
  }

  DeclarationTable declarations;
  ReportBuilder store;

 private:
  // Declarations are bound on first use, so every declare() must come before.
  ProgramBuilder& builder() {
    if (!builder_) {
      store.declarations.bind(declarations, store.symbols);
      builder_ = std::make_unique<ProgramBuilder>(store);
    }
    return *builder_;
  }

  OperandId operand(const OperandSpec& spec) {
    switch (spec.form) {
      case OperandSpec::Form::Decimal:
        return builder().constant(token(spec.text), ElementKind::DecimalConstant);
      case OperandSpec::Form::Hex:
        return builder().constant(token(spec.text), ElementKind::HexConstant);
      case OperandSpec::Form::Binary:
        return builder().constant(token(spec.text), ElementKind::BinaryConstant);
      case OperandSpec::Form::Element:
        break;
    }
    OperandShape shape = spec.shape;
    if (!spec.first.empty()) shape = builder().bitRange(token(spec.first), token(spec.second));
    return builder().element(token(spec.text), shape);
  }

  Expression expression(ExpressionKind kind, std::initializer_list<OperandSpec> operands) {
    std::optional<OperandId> first;
    for (const OperandSpec& spec : operands) {
      const OperandId id = operand(spec);
      if (!first) first = id;
    }
    return Expression{kind, *first};
  }

  std::unique_ptr<ProgramBuilder> builder_;
};

// The findings of a store, one text per report:
//   names:  the unrecognized names
//   ranges: "first width second width", prefixed by "(w) " for warnings; a math operation's
//           result shows as "result"
struct Findings {
  std::vector<std::string> names;
  std::vector<std::string> ranges;
  bool operator==(const Findings&) const = default;
};

inline Findings findingsOf(const ReportBuilder& store) {
  Findings findings;
  auto name = [&](OperandId operand) {
    return store.symbols.str(store.program.operands[operand].name);
  };
  for (std::size_t i = 0; i < store.reports.nameErrors.size(); ++i) {
    findings.names.push_back(name(store.reports.nameErrors[idAt<NameErrorId>(i)].site));
  }
  for (std::size_t i = 0; i < store.reports.rangeErrors.size(); ++i) {
    const RangeErrorRecord& r = store.reports.rangeErrors[idAt<RangeErrorId>(i)];
    auto width = [&](OperandId operand) {
      return std::to_string(accessWidth(store.program, store.declarations, operand));
    };
    findings.ranges.push_back((r.warning ? "(w) " : "") + name(r.first) + " " + width(r.first) +
                              " " + (r.againstResult ? "result" : name(r.second)) + " " +
                              width(r.second));
  }
  return findings;
}

inline void PrintTo(const Findings& findings, std::ostream* out) {
  auto list = [out](const char* label, const std::vector<std::string>& texts) {
    *out << label << "[";
    for (const std::string& text : texts) *out << "'" << text << "' ";
    *out << "] ";
  };
  list("names", findings.names);
  list("ranges", findings.ranges);
}

// The recorded accesses of an expression as "name:R", "name:W" or "name:G", in walk order.
inline std::vector<std::string> accessesOf(ReportBuilder& store, Expression expression) {
  static const char* const kKinds[] = {"R", "W", "G"};
  std::vector<std::string> texts;
  for (const RecordedAccess& access :
       recordedAccesses(store.program, store.declarations, expression)) {
    texts.push_back(store.symbols.str(store.program.operands[access.operand].name) + ":" +
                    kKinds[static_cast<int>(access.kind)]);
  }
  return texts;
}

}  // namespace vornix::testing
