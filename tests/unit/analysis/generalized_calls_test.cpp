#include "analysis/generalized_calls.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/accesses.h"
#include "analysis/report_builder.h"
#include "specification/general_library.h"
#include "support/store_builder.h"

namespace vornix::testing {
namespace {

TEST(ListGeneralizedOperators, FramesTheListingInFileOrder) {
  GeneralLibrary library;
  library.operators = {"sub", "add", "add"};
  std::ostringstream console;
  listGeneralizedOperators(library, console);
  EXPECT_EQ(console.str(),
            "BEGIN OF GENERALS\nGENERAL: sub\nGENERAL: add\nGENERAL: add\nEND OF GENERALS\n");

  std::ostringstream empty;
  listGeneralizedOperators(GeneralLibrary{}, empty);
  EXPECT_EQ(empty.str(), "BEGIN OF GENERALS\nEND OF GENERALS\n");
}

class GeneralizedCallCheckTest : public ::testing::Test {
 protected:
  GeneralizedCallCheckTest() {
    library_.names = {"add"};
    builder_.declare("a", 8, ElementKind::Variable);
    builder_.declare("in0", 1, ElementKind::InputPort);
    builder_.declare("out0", 1, ElementKind::OutputPort);
  }

  // Walks the elements in the order given; the console lines come back.
  std::string walk(const std::vector<std::pair<std::string, Expression>>& elements) {
    std::vector<OperandId> calls;
    GeneralizedCallCheck check(builder_.store, builder_.store.reports, library_, calls);
    const ReportBuilder& store = builder_.store;
    for (const auto& [name, expression] : elements) {
      check.walk(builder_.store.symbols.intern(name),
                 recordedAccesses(store.program, store.declarations, expression));
    }
    std::ostringstream console;
    announceCalls(store, calls, console);
    return console.str();
  }

  std::vector<std::string> reported(const IdTable<UnknownOperatorId, NameErrorRecord>& list) {
    std::vector<std::string> texts;
    for (auto [id, record] : list.enumerate()) {
      EXPECT_EQ(record.name, builder_.store.program.operands[record.site].name);
      texts.push_back(builder_.text(record.element) + " " + builder_.text(record.name));
    }
    return texts;
  }

  GeneralLibrary library_;
  StoreBuilder builder_;
};

TEST_F(GeneralizedCallCheckTest, AnnouncesEveryCallAndReportsEachUnknownOneInOrder) {
  std::string console = walk({{"y1", builder_.call("add")},
                              {"y2", builder_.call("Mul")},
                              {"y3", builder_.call("add")},
                              {"y1", builder_.assign(whole("a"), whole("a"))},
                              {"y4", builder_.call("mul")}});
  EXPECT_EQ(console,
            "GENERAL CHECK: add\nGENERAL CHECK: mul\nGENERAL CHECK: add\nGENERAL CHECK: mul\n");
  EXPECT_EQ(reported(builder_.store.reports.unknownOperators),
            (std::vector<std::string>{"y2 mul", "y4 mul"}));
  EXPECT_TRUE(builder_.store.reports.portErrors.empty());
}

TEST_F(GeneralizedCallCheckTest, AppliesThePortRuleToEveryRecordedAccessInWalkOrder) {
  std::string console = walk({{"y1", builder_.assign(whole("in0"), whole("out0"))},
                              {"x1", builder_.compare(whole("out0"), whole("out0"), whole("in0"))},
                              {"y2", builder_.call("in0")},
                              {"y3", builder_.assign(whole("out0"), whole("in0"))}});
  EXPECT_EQ(console, "GENERAL CHECK: in0\n");
  const ReportRecords& reports = builder_.store.reports;
  std::vector<std::string> ports;
  for (auto [id, record] : reports.portErrors.enumerate()) {
    const Operand& site = builder_.store.program.operands[record.site];
    ports.push_back(builder_.text(record.element) + " " + builder_.text(site.name) + " at " +
                    std::to_string(indexOf(record.site)));
  }
  // x1's math operand comes before its left operand; a call never touches a port.
  EXPECT_EQ(ports, (std::vector<std::string>{"y1 in0 at 0", "y1 out0 at 1", "x1 out0 at 3",
                                             "x1 out0 at 2"}));
}

}  // namespace
}  // namespace vornix::testing
