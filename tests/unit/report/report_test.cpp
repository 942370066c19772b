#include "report/report.h"

#include <gtest/gtest.h>

#include "support/tree_builders.h"

#include "analysis/micro_element.h"

namespace vornix {
namespace {

template <typename ReportT>
std::unique_ptr<ReportT> boundTo(MicroElement* element, std::unique_ptr<ReportT> report) {
  report->setElement(element);
  return report;
}

std::unique_ptr<RangeErrorReport> mismatch(WidthMismatch texts, bool warning) {
  return std::make_unique<RangeErrorReport>(std::make_unique<WidthMismatch>(std::move(texts)),
                                            warning);
}

TEST(ReportTest, ErrorTextLines) {
  auto y1 = testing::callingOperation("y1");
  auto y2 = testing::callingOperation("y2");
  MicroInstruction i1("i1", nullptr);
  LogicalCondition x1("x1", std::make_unique<BoolOperandExpression>(std::make_unique<ElementAccess>(
                                nullptr, nullptr, std::nullopt, std::nullopt, "f")));

  struct Case {
    std::unique_ptr<IErrorReport> report;
    std::string line;
  };
  Case cases[] = {
      {boundTo(y1.get(), std::make_unique<NameErrorReport>("cnt")),
       "y1 : unrecognized name 'cnt' used"},
      {std::make_unique<PortErrorReport>(y1.get(),
                                         std::make_unique<PortMisuse>(PortMisuse{"pin", 0})),
       "y1 : input port 'pin' is used as target"},
      {std::make_unique<PortErrorReport>(&x1, std::make_unique<PortMisuse>(PortMisuse{"pout", 1})),
       "x1 : output port 'pout' is used as source"},
      {boundTo(y1.get(), mismatch({"a", "8", "b", "4"}, false)),
       "y1 : different access width of 'a' (8) and 'b' (4)"},
      {boundTo(y1.get(), mismatch({"b", "8", "1", "1"}, true)),
       "(warning) y1 : different access width of 'b' (8) and '1' (1)"},
      {boundTo(&x1, mismatch({"a", "8", "math operation result", "4"}, false)),
       "x1 : different access width of 'a' (8) and 'math operation result' (4)"},
      {boundTo(&i1,
               std::make_unique<RaceConditionReport>("acc", MicroOperationSet{y2.get(), y1.get()})),
       "I1 : race condition for 'acc' in Micro Operations: y1 y2 "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.report->errorText(), c.line);
}

}  // namespace
}  // namespace vornix
