#include "analysis/port_direction.h"

#include <gtest/gtest.h>

#include "support/tree_builders.h"

namespace vornix::testing {
namespace {

TEST(PortDirectionTest, WritingInputsAndReadingOutputsAreMisuses) {
  const ElementDeclaration in{"in", 8, 1, ElementKind::InputPort};
  const ElementDeclaration out{"out", 8, 1, ElementKind::OutputPort};
  const ElementDeclaration var{"v", 8, 1, ElementKind::Variable};
  MicroOperation y1("y1", std::make_unique<GeneralizedCallExpression>(whole(nullptr, "g")));

  struct Case {
    const char* label;
    AccessPtr access;
    AccessKind kind;
    int isOutput;  // -1: allowed
  };
  const Case cases[] = {
      {"input port written", whole(&in, "in"), AccessKind::Write, 0},
      {"output port read, as written in the program", bit(&out, "o_alias", "3"), AccessKind::Read,
       1},
      {"input port read", whole(&in, "in"), AccessKind::Read, -1},
      {"output port written", whole(&out, "out"), AccessKind::Write, -1},
      {"variable written", whole(&var, "v"), AccessKind::Write, -1},
      {"generalized call", whole(nullptr, "in"), AccessKind::GeneralizedCall, -1},
  };
  for (const Case& c : cases) {
    AccessReport report;
    report.setElement(&y1);
    report.entries.push_back(AccessEntry{c.access.get(), c.kind});
    std::vector<std::unique_ptr<PortErrorReport>> portErrors;
    applyPortDirectionRule(report, report.entries[0], portErrors);
    if (c.isOutput < 0) {
      EXPECT_TRUE(portErrors.empty()) << c.label;
      continue;
    }
    ASSERT_EQ(portErrors.size(), 1u) << c.label;
    EXPECT_EQ(portErrors[0]->element(), &y1) << c.label;
    EXPECT_EQ(portErrors[0]->misuse->portName, c.access->name) << c.label;
    EXPECT_EQ(portErrors[0]->misuse->isOutput, c.isOutput) << c.label;
  }
}

}  // namespace
}  // namespace vornix::testing
