#pragma once

// Small builders for hand-made expression trees and a compact rendering of a ReportSet, so
// that check tests read as "tree in, findings out".

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/expression.h"
#include "analysis/micro_element.h"
#include "analysis/report_set.h"
#include "specification/element_declaration.h"

namespace vornix::testing {

using AccessPtr = std::unique_ptr<ElementAccess>;

// x, or an undeclared name when `declaration` is null.
inline AccessPtr whole(const ElementDeclaration* declaration, const std::string& name) {
  return std::make_unique<ElementAccess>(declaration, nullptr, std::nullopt, std::nullopt, name);
}
// x(A-B)
inline AccessPtr bits(const ElementDeclaration* declaration, const std::string& name,
                      const std::string& first, const std::string& second) {
  return std::make_unique<ElementAccess>(declaration, std::make_unique<BitRange>(first, second),
                                         std::nullopt, std::nullopt, name);
}
// x(N) or x(i)
inline AccessPtr bit(const ElementDeclaration* declaration, const std::string& name,
                     const std::string& which) {
  return std::make_unique<ElementAccess>(declaration, nullptr, std::nullopt, which, name);
}
// x[i]
inline AccessPtr indexed(const ElementDeclaration* declaration, const std::string& name,
                         const std::string& index) {
  return std::make_unique<ElementAccess>(declaration, nullptr, index, std::nullopt, name);
}
// A constant operand: its access name is the declaration's text.
inline AccessPtr constant(const ElementDeclaration* declaration) {
  return whole(declaration, declaration->name);
}

inline std::unique_ptr<MathOperation> math(AccessPtr left, AccessPtr right) {
  return std::make_unique<MathOperation>(std::move(left), std::move(right));
}
inline std::unique_ptr<AssignmentExpression> assign(AccessPtr target, AccessPtr source) {
  return std::make_unique<AssignmentExpression>(std::move(target), std::move(source), nullptr);
}
inline std::unique_ptr<AssignmentExpression> assign(AccessPtr target,
                                                    std::unique_ptr<MathOperation> sum) {
  return std::make_unique<AssignmentExpression>(std::move(target), nullptr, std::move(sum));
}
inline std::unique_ptr<BoolComparisonExpression> compare(AccessPtr left, AccessPtr source) {
  return std::make_unique<BoolComparisonExpression>(std::move(left), std::move(source), nullptr);
}
inline std::unique_ptr<BoolComparisonExpression> compare(AccessPtr left,
                                                         std::unique_ptr<MathOperation> sum) {
  return std::make_unique<BoolComparisonExpression>(std::move(left), nullptr, std::move(sum));
}

// A micro-operation whose body calls the generalized operator `callee`.
inline std::unique_ptr<MicroOperation> callingOperation(const std::string& name,
                                                        const std::string& callee = "g") {
  return std::make_unique<MicroOperation>(
      name, std::make_unique<GeneralizedCallExpression>(std::make_unique<ElementAccess>(
                nullptr, nullptr, std::nullopt, std::nullopt, callee)));
}

// The findings of a set, one text per report and list:
//   names:  the unrecognized names
//   ranges: "first width second width", prefixed by "(w) " for warnings
//   access: one text per access report, its entries as "name:R", "name:W" or "name:G"
struct Findings {
  std::vector<std::string> names;
  std::vector<std::string> ranges;
  std::vector<std::string> access;
  bool operator==(const Findings&) const = default;
};

inline std::string entryText(const AccessEntry& entry) {
  static const char* const kKinds[] = {"R", "W", "G"};
  return entry.access->name + ":" + kKinds[static_cast<int>(entry.kind)];
}

inline Findings findingsOf(const ReportSet& set) {
  Findings findings;
  for (const auto& report : set.nameErrors) findings.names.push_back(report->unrecognizedName);
  for (const auto& report : set.rangeErrors) {
    const WidthMismatch& m = *report->mismatch;
    findings.ranges.push_back((report->warning ? "(w) " : "") + m.firstName + " " + m.firstWidth +
                              " " + m.secondName + " " + m.secondWidth);
  }
  for (const auto& report : set.accessReports) {
    std::string text;
    for (const AccessEntry& entry : report->entries) {
      text += (text.empty() ? "" : " ") + entryText(entry);
    }
    findings.access.push_back(text);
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
  list("access", findings.access);
}

}  // namespace vornix::testing
