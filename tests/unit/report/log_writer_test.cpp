#include "report/log_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/store_builder.h"

namespace vornix::testing {
namespace {

// A store whose findings are filed by hand: the operations y1, y2, y3 (all calls), one
// instruction Y1, the declared elements a (8 bits), b (4 bits), an input port p.
class LogWriterTest : public ::testing::Test {
 protected:
  LogWriterTest() {
    builder_.declare("a", 8, ElementKind::Variable);
    builder_.declare("b", 4, ElementKind::Variable);
    builder_.declare("p", 1, ElementKind::InputPort);
    for (const char* name : {"y1", "y2", "y3"}) builder_.operation(name, builder_.call("g"));
    builder_.instruction("y1", {"y1", "y2"});
    pair_ = builder_.assign(whole("a"), whole("b")).first;
    port_ = builder_.single(whole("p")).first;
    builder_.finishParse();
  }

  std::string header() {
    std::ostringstream log;
    writeLogHeader(store(), log);
    return log.str();
  }
  std::string report() {
    std::ostringstream log;
    writeReport(store(), log);
    return log.str();
  }
  ReportBuilder& store() { return builder_.store; }
  Symbol symbol(const char* text) { return store().symbols.intern(text); }
  // A name error of `element` at a fresh undeclared operand named `name`.
  void nameError(const char* name, const char* element) {
    store().reports.nameErrors.append(
        {symbol(element), builder_.single(whole(name)).first, symbol(name)});
  }
  // An unknown generalized operator `callee` called by `element`.
  void unknownCall(const char* callee, const char* element) {
    store().reports.unknownOperators.append(
        {symbol(element), builder_.call(callee).first, symbol(callee)});
  }
  void rangeError(const char* element) {
    store().reports.rangeErrors.append({symbol(element), pair_, nextId(pair_), false, false});
  }
  void failed(const char* name) { store().failedElements.push_back({symbol(name), 0}); }

  StoreBuilder builder_;
  OperandId pair_{};
  OperandId port_{};
};

TEST_F(LogWriterTest, HeaderOnlyWithSyntaxErrors) {
  failed("y3");
  failed("x1");
  EXPECT_EQ(header(), "");
  store().syntaxErrors = true;
  EXPECT_EQ(header(),
            "Syntax errors detected, report might be incomplete\n"
            "Failed vertices: y3 x1 \n\n");
  store().failedElements.clear();
  EXPECT_EQ(header(), "Syntax errors detected, report might be incomplete\n");
}

TEST_F(LogWriterTest, ClosingLineOnlyForACleanRun) {
  EXPECT_EQ(report(), "No errors detected     ");
  store().syntaxErrors = true;
  EXPECT_EQ(report(), "");
}

TEST_F(LogWriterTest, GroupedSectionsOrderNamesByBytesAndListEveryUse) {
  nameError("r9", "y2");
  nameError("r10", "y1");
  nameError("r9", "y1");
  nameError("_r9", "y3");
  nameError("r9", "y2");
  nameError("x12", "x1");
  unknownCall("sqrt", "y3");
  EXPECT_EQ(report(),
            "Unrecognized Names:\n"
            "_r9 : y3 \n"
            "r10 : y1 \n"
            "r9 : y2 y1 y2 \n"
            "x12 : x1 \n"
            "\n"
            "Unrecognized generalized operators:\n"
            "sqrt : y3 \n"
            "\n");
}

TEST_F(LogWriterTest, SectionsInFixedOrderEachClosedByAnEmptyLine) {
  const RaceMemberId first = store().reports.raceMembers.nextFree();
  store().reports.raceMembers.append(OperationId{0});
  store().reports.raceMembers.append(OperationId{1});
  store().reports.races.append({InstructionId{}, DeclarationId{0}, {first, 2}});
  store().reports.portErrors.append({symbol("y3"), port_});
  rangeError("y2");
  rangeError("y1");
  unknownCall("sqrt", "y1");
  nameError("cnt", "y1");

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
            "Y1 : race condition for 'a' in Micro Operations: y1 y2 \n"
            "\n"
            "Unrecognized generalized operators:\n"
            "sqrt : y1 \n"
            "\n");
}

TEST_F(LogWriterTest, OneSectionAloneAndAfterTheHeader) {
  store().syntaxErrors = true;
  rangeError("y1");
  EXPECT_EQ(header() + report(),
            "Syntax errors detected, report might be incomplete\n"
            "Range access errors:\n"
            "y1 : different access width of 'a' (8) and 'b' (4)\n"
            "\n");
}

}  // namespace
}  // namespace vornix::testing
