#include "report/log_writer.h"

#include <gtest/gtest.h>

#include "support/tree_builders.h"

#include <sstream>

#include "analysis/micro_element.h"
#include "analysis/report_builder.h"

namespace vornix {
namespace {

std::unique_ptr<NameErrorReport> nameError(const std::string& name, MicroElement* element) {
  auto report = std::make_unique<NameErrorReport>(name);
  report->setElement(element);
  return report;
}

// A store whose findings are bound to the micro-operations y1, y2 and y3.
class LogWriterTest : public ::testing::Test {
 protected:
  std::unique_ptr<MicroOperation> y1 = testing::callingOperation("y1");
  std::unique_ptr<MicroOperation> y2 = testing::callingOperation("y2");
  std::unique_ptr<MicroOperation> y3 = testing::callingOperation("y3");
  ReportBuilder store;

  std::string header() {
    std::ostringstream log;
    writeLogHeader(store, log);
    return log.str();
  }
  std::string report() {
    std::ostringstream log;
    writeReport(store, log);
    return log.str();
  }
  void addRangeError(MicroElement* element) {
    auto report = std::make_unique<RangeErrorReport>(
        std::make_unique<WidthMismatch>(WidthMismatch{"a", "8", "b", "4"}), false);
    report->setElement(element);
    store.reports.rangeErrors.push_back(std::move(report));
  }
  void addFailed(const std::string& name) {
    store.failedElements.push_back(std::make_unique<ParserErrorReport>(name));
  }
};

TEST_F(LogWriterTest, HeaderOnlyWithSyntaxErrors) {
  addFailed("y3");
  addFailed("x1");
  EXPECT_EQ(header(), "");
  store.syntaxErrors = true;
  EXPECT_EQ(header(),
            "Syntax errors detected, report might be incomplete\n"
            "Failed vertices: y3 x1 \n\n");
  store.failedElements.clear();
  EXPECT_EQ(header(), "Syntax errors detected, report might be incomplete\n");
}

TEST_F(LogWriterTest, ClosingLineOnlyForACleanRun) {
  EXPECT_EQ(report(), "No errors detected     ");
  store.syntaxErrors = true;
  EXPECT_EQ(report(), "");
}

TEST_F(LogWriterTest, GroupedSectionsOrderNamesByBytesAndListEveryUse) {
  auto& names = store.reports.nameErrors;
  names.push_back(nameError("r9", y2.get()));
  names.push_back(nameError("r10", y1.get()));
  names.push_back(nameError("r9", y1.get()));
  names.push_back(nameError("R9", y3.get()));
  names.push_back(nameError("r9", y2.get()));
  store.unrecognizedGeneralizedOperators.push_back(nameError("sqrt", y3.get()));
  EXPECT_EQ(report(),
            "Unrecognized Names:\n"
            "R9 : y3 \n"
            "r10 : y1 \n"
            "r9 : y2 y1 y2 \n"
            "\n"
            "Unrecognized generalized operators:\n"
            "sqrt : y3 \n"
            "\n");
}

TEST_F(LogWriterTest, SectionsInFixedOrderEachClosedByAnEmptyLine) {
  auto race = std::make_unique<RaceConditionReport>("a", MicroOperationSet{y1.get(), y2.get()});
  MicroInstruction i1("i1", nullptr);
  race->setElement(&i1);
  store.reports.raceConditions.push_back(std::move(race));
  store.reports.portErrors.push_back(std::make_unique<PortErrorReport>(
      y3.get(), std::make_unique<PortMisuse>(PortMisuse{"p", 0})));
  addRangeError(y2.get());
  addRangeError(y1.get());
  store.unrecognizedGeneralizedOperators.push_back(nameError("sqrt", y1.get()));
  store.reports.nameErrors.push_back(nameError("cnt", y1.get()));
  store.reports.accessReports.push_back(std::make_unique<AccessReport>());

  EXPECT_EQ(report(),
            "Unrecognized Names:\n"
            "cnt : y1 \n"
            "\n"
            "Range access errors:\n"
            "y2 : different access width of 'a' (8) and 'b' (4)\n"
            "y1 : different access width of 'a' (8) and 'b' (4)\n"
            "\n"
            "Port access errors:\n"
            "y3 : input port 'p' is used as target\n"
            "\n"
            "Race conditions:\n"
            "I1 : race condition for 'a' in Micro Operations: y1 y2 \n"
            "\n"
            "Unrecognized generalized operators:\n"
            "sqrt : y1 \n"
            "\n");
}

TEST_F(LogWriterTest, OneSectionAloneAndAfterTheHeader) {
  store.syntaxErrors = true;
  addRangeError(y1.get());
  EXPECT_EQ(header() + report(),
            "Syntax errors detected, report might be incomplete\n"
            "Range access errors:\n"
            "y1 : different access width of 'a' (8) and 'b' (4)\n"
            "\n");
}

// A store whose extension reports something of its own.
class ExtendedStore : public ReportBuilder {
 public:
  ExtendedStore() = default;
  bool writeExtraReport(std::ostream& log) override {
    log << "extra\n";
    return false;
  }
};

TEST(LogWriterHookTest, ExtraReportFollowsTheSectionsAndSuppressesTheClosingLine) {
  ExtendedStore store;
  std::ostringstream log;
  writeReport(store, log);
  EXPECT_EQ(log.str(), "extra\n");
}

}  // namespace
}  // namespace vornix
