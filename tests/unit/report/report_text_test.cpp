#include "report/report_text.h"

#include <gtest/gtest.h>

#include "common/string_writer.h"
#include "support/store_builder.h"

namespace vornix::testing {
namespace {

class ReportTextTest : public ::testing::Test {
 protected:
  ReportTextTest() {
    builder_.declare("a", 8, ElementKind::Variable);
    builder_.declare("c", 4, ElementKind::Variable);
    builder_.declare("pin", 1, ElementKind::InputPort);
    builder_.declare("pout", 1, ElementKind::OutputPort);
    builder_.operation("y2", builder_.call("g"));
    builder_.operation("y1", builder_.call("g"));
    builder_.instruction("y12", {"y1", "y2"});
    builder_.finishParse();
  }

  template <typename Write>
  std::string text(Write write) {
    StringWriter out;
    write(out);
    return out.take();
  }
  Symbol symbol(const char* text) { return builder_.store.symbols.intern(text); }

  StoreBuilder builder_;
};

TEST_F(ReportTextTest, RangeMessages) {
  const OperandId plain = builder_.assign(whole("a"), whole("c")).first;
  const OperandId ranged = builder_.assign(bits("a", "2", "5"), hex("1f")).first;
  const ReportBuilder& store = builder_.store;
  auto message = [&](RangeErrorRecord record) {
    return text([&](StringWriter& out) { writeRangeMessage(out, store, record); });
  };
  EXPECT_EQ(message({symbol("y1"), plain, nextId(plain), false, false}),
            "different access width of 'a' (8) and 'c' (4)");
  EXPECT_EQ(message({symbol("y1"), ranged, nextId(ranged), true, false}),
            "different access width of 'a' (4) and '1f' (8)");
  EXPECT_EQ(message({symbol("x1"), plain, nextId(plain), false, true}),
            "different access width of 'a' (8) and 'math operation result' (4)");
}

TEST_F(ReportTextTest, PortAndRaceMessagesAndInstructionNames) {
  const OperandId input = builder_.single(whole("pin")).first;
  const OperandId output = builder_.single(bit("POut")).first;
  const ReportBuilder& store = builder_.store;
  EXPECT_EQ(text([&](StringWriter& out) {
              writePortMessage(out, store, {symbol("y1"), input});
            }),
            "input port 'pin' is used as target");
  EXPECT_EQ(text([&](StringWriter& out) {
              writePortMessage(out, store, {symbol("x1"), output});
            }),
            "output port 'pout' is used as source");

  ReportBuilder& writable = builder_.store;
  const RaceMemberId first = writable.reports.raceMembers.nextFree();
  writable.reports.raceMembers.append(OperationId{0});
  writable.reports.raceMembers.append(OperationId{1});
  const RaceRecord race{InstructionId{}, DeclarationId{0}, {first, 2}};
  EXPECT_EQ(text([&](StringWriter& out) { writeRaceMessage(out, store, race); }),
            "race condition for 'a' in Micro Operations: y2 y1 ");
  EXPECT_EQ(text([&](StringWriter& out) { writeInstructionName(out, store, InstructionId{}); }),
            "Y12");
}

}  // namespace
}  // namespace vornix::testing
