#include "specification/constant_table.h"

#include <gtest/gtest.h>

#include <memory>

#include "specification/declaration_table.h"

namespace vornix {
namespace {

TEST(ConstantTable, ConstantsAreSharedPerKindAndText) {
  ConstantTable table;
  const ElementDeclaration* first = table.constantDeclaration("10", ElementKind::DecimalConstant);
  for (int use = 0; use < 9; ++use) {
    EXPECT_EQ(table.constantDeclaration("10", ElementKind::DecimalConstant), first);
  }
  const ElementDeclaration* hex = table.constantDeclaration("10", ElementKind::HexConstant);
  EXPECT_NE(hex, first);
  EXPECT_EQ(table.size(), 2u);
}

TEST(ConstantTable, ConstantWidthsFollowTheKind) {
  struct Case {
    const char* text;
    ElementKind kind;
    std::int32_t width;
  };
  const Case cases[] = {
      {"123456", ElementKind::DecimalConstant, 1},
      {"1F0", ElementKind::HexConstant, 12},
      {"'01010101'", ElementKind::BinaryConstant, 8},
      {"''", ElementKind::BinaryConstant, 0},
      {"abc", ElementKind::Variable, 0},
  };
  ConstantTable table;
  for (const Case& c : cases) {
    const ElementDeclaration* record = table.constantDeclaration(c.text, c.kind);
    EXPECT_EQ(record->width, c.width) << c.text;
    EXPECT_EQ(record->size, 0) << c.text;
    EXPECT_EQ(record->name, c.text);
    EXPECT_EQ(record->kind, c.kind);
    EXPECT_TRUE(record->text.empty());
  }
}

// A declared element whose name looks like a constant's old key never captures the constant.
TEST(ConstantTable, DeclaredNamesNeverCaptureAConstant) {
  DeclarationTable declarations;
  declarations.addDeclaration(
      std::make_unique<ElementDeclaration>("4-1", 8, 1, ElementKind::Variable));
  ConstantTable constants;
  const ElementDeclaration* one = constants.constantDeclaration("1", ElementKind::DecimalConstant);
  EXPECT_EQ(one->width, 1);
  EXPECT_NE(one, declarations.findDeclaration("4-1"));
}

}  // namespace
}  // namespace vornix
