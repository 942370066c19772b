#include "analysis/port_direction.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(PortDirection, WritingInputsAndReadingOutputsAreMisuses) {
  struct Case {
    ElementKind declared;
    AccessKind used;
    std::optional<PortMisuse> misuse;
  };
  const Case cases[] = {
      {ElementKind::InputPort, AccessKind::Write, PortMisuse::InputWritten},
      {ElementKind::OutputPort, AccessKind::Read, PortMisuse::OutputRead},
      {ElementKind::InputPort, AccessKind::Read, std::nullopt},
      {ElementKind::OutputPort, AccessKind::Write, std::nullopt},
      {ElementKind::Variable, AccessKind::Write, std::nullopt},
      {ElementKind::InputPort, AccessKind::GeneralizedCall, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(portMisuse(c.declared, c.used), c.misuse)
        << static_cast<int>(c.declared) << " " << static_cast<int>(c.used);
    if (c.misuse) {
      EXPECT_EQ(misuseOfPort(c.declared), *c.misuse);
    }
  }
}

}  // namespace
}  // namespace vornix
