#include "analysis/report_set.h"

#include <gtest/gtest.h>

#include "support/tree_builders.h"

namespace vornix::testing {
namespace {

// One report in every list, each tagged so that moves can be followed.
ReportSet filledSet(const std::string& tag) {
  ReportSet set;
  set.portErrors.push_back(std::make_unique<PortErrorReport>(nullptr, nullptr));
  set.nameErrors.push_back(std::make_unique<NameErrorReport>(tag));
  set.rangeErrors.push_back(std::make_unique<RangeErrorReport>(
      std::make_unique<WidthMismatch>(WidthMismatch{tag, "1", tag, "2"}), false));
  set.raceConditions.push_back(std::make_unique<RaceConditionReport>(tag, MicroOperationSet{}));
  set.accessReports.push_back(std::make_unique<AccessReport>());
  return set;
}

// The element of the first report of each list, in list order.
std::vector<const MicroElement*> boundElements(const ReportSet& set) {
  return {set.portErrors[0]->element(), set.nameErrors[0]->element(), set.rangeErrors[0]->element(),
          set.raceConditions[0]->element(), set.accessReports[0]->element()};
}

std::vector<std::size_t> sizes(const ReportSet& set) {
  return {set.portErrors.size(), set.nameErrors.size(), set.rangeErrors.size(),
          set.raceConditions.size(), set.accessReports.size()};
}

TEST(ReportSetTest, BindReportsTouchesOnlyTheMaskedLists) {
  MicroOperation y1("y1", std::make_unique<GeneralizedCallExpression>(whole(nullptr, "g")));
  ReportSet set = filledSet("r");
  set.bindReports(&y1, kNameErrors | kRaceConditions);
  EXPECT_EQ(boundElements(set),
            (std::vector<const MicroElement*>{nullptr, &y1, nullptr, &y1, nullptr}));
  set.bindReports(&y1, kAllReports);
  EXPECT_EQ(boundElements(set), (std::vector<const MicroElement*>(5, &y1)));
}

TEST(ReportSetTest, DestroyReportsEmptiesOnlyTheMaskedLists) {
  ReportSet set = filledSet("r");
  set.destroyReports(kPortErrors | kNameErrors | kRangeErrors | kAccessReports);
  EXPECT_EQ(sizes(set), (std::vector<std::size_t>{0, 0, 0, 1, 0}));
}

TEST(ReportSetTest, AppendFromMovesEveryListInOrder) {
  ReportSet target = filledSet("first");
  ReportSet other = filledSet("second");
  other.nameErrors.push_back(std::make_unique<NameErrorReport>("third"));
  const AccessReport* moved = other.accessReports[0].get();

  target.appendFrom(other);

  EXPECT_EQ(sizes(target), (std::vector<std::size_t>{2, 3, 2, 2, 2}));
  EXPECT_EQ(sizes(other), (std::vector<std::size_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(findingsOf(target).names, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(target.raceConditions[1]->elementName, "second");
  EXPECT_EQ(target.accessReports[1].get(), moved);
}

}  // namespace
}  // namespace vornix::testing
