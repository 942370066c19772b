#include "specification/declaration_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/error.h"

namespace vornix {
namespace {

std::unique_ptr<ElementDeclaration> declared(const std::string& name, std::int32_t width,
                                             ElementKind kind, std::int32_t size = 1) {
  return std::make_unique<ElementDeclaration>(name, width, size, kind);
}

TEST(DeclarationTable, DuplicateDeclarationThrowsAndKeepsTheFirst) {
  DeclarationTable table;
  table.addDeclaration(declared("acc", 8, ElementKind::Variable));
  try {
    table.addDeclaration(declared("acc", 2, ElementKind::Signal));
    FAIL() << "no Error thrown";
  } catch (const Error& error) {
    EXPECT_EQ(error.displayText(), "Error: element 'acc' was already declared.\n");
  }
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.findDeclaration("acc")->kind, ElementKind::Variable);
  EXPECT_EQ(table.findDeclaration("acc")->width, 8);
}

TEST(DeclarationTable, ParametersReplaceWhateverHadTheirName) {
  DeclarationTable table;
  table.addDeclaration(declared("a", 8, ElementKind::Variable, 4));
  table.setDeclaration(declared("a", 3, ElementKind::FunctionParameter));
  table.setDeclaration(declared("p", 1, ElementKind::FunctionParameter));
  table.setDeclaration(declared("p", 5, ElementKind::FunctionParameter));
  ASSERT_EQ(table.size(), 2u);
  const ElementDeclaration* a = table.findDeclaration("a");
  EXPECT_EQ(a->kind, ElementKind::FunctionParameter);
  EXPECT_EQ(a->width, 3);
  EXPECT_EQ(a->size, 1);
  EXPECT_EQ(table.findDeclaration("p")->width, 5);
}

TEST(DeclarationTable, LookupIsExactOnTheKey) {
  DeclarationTable table;
  table.addDeclaration(declared("acc", 8, ElementKind::Variable));
  table.constantDeclaration("12", ElementKind::DecimalConstant);
  EXPECT_NE(table.findDeclaration("acc"), nullptr);
  EXPECT_EQ(table.findDeclaration("Acc"), nullptr);
  EXPECT_EQ(table.findDeclaration("12"), nullptr);
  EXPECT_EQ(table.findDeclaration("4-12"), nullptr);  // constants are not declarations
  EXPECT_EQ(table.constants().at("4-12")->name, "12");
}

// A declared name that looks like a constant's key and the constant itself are two records:
// neither can take the other's place, in whichever order they arrive.
TEST(DeclarationTable, ConstantsNeverShareARecordWithDeclaredElements) {
  DeclarationTable table;
  table.addDeclaration(declared("4-1", 8, ElementKind::Variable));
  table.setDeclaration(declared("7-ff", 3, ElementKind::FunctionParameter));
  const ElementDeclaration* one = table.constantDeclaration("1", ElementKind::DecimalConstant);
  const ElementDeclaration* hex = table.constantDeclaration("ff", ElementKind::HexConstant);
  EXPECT_EQ(one->kind, ElementKind::DecimalConstant);
  EXPECT_EQ(one->width, 1);
  EXPECT_EQ(hex->kind, ElementKind::HexConstant);
  EXPECT_EQ(hex->width, 8);
  EXPECT_EQ(table.findDeclaration("4-1")->kind, ElementKind::Variable);
  EXPECT_EQ(table.findDeclaration("4-1")->width, 8);
  EXPECT_EQ(table.findDeclaration("7-ff")->kind, ElementKind::FunctionParameter);

  DeclarationTable later;  // the constant first, then the look-alike declaration
  const ElementDeclaration* empty = later.constantDeclaration("''", ElementKind::BinaryConstant);
  later.addDeclaration(declared("10-''", 2, ElementKind::Signal));
  EXPECT_EQ(later.constantDeclaration("''", ElementKind::BinaryConstant), empty);
  EXPECT_EQ(empty->kind, ElementKind::BinaryConstant);
  EXPECT_EQ(later.findDeclaration("10-''")->kind, ElementKind::Signal);
  EXPECT_EQ(later.size(), 2u);
}

TEST(DeclarationTable, ConstantsAreSharedPerKindAndText) {
  DeclarationTable table;
  const ElementDeclaration* first = table.constantDeclaration("10", ElementKind::DecimalConstant);
  for (int use = 0; use < 9; ++use) {
    EXPECT_EQ(table.constantDeclaration("10", ElementKind::DecimalConstant), first);
  }
  const ElementDeclaration* hex = table.constantDeclaration("10", ElementKind::HexConstant);
  EXPECT_NE(hex, first);
  EXPECT_EQ(table.size(), 2u);
  EXPECT_EQ(table.constants().at("4-10").get(), first);
  EXPECT_EQ(table.constants().at("7-10").get(), hex);
}

TEST(DeclarationTable, ConstantWidthsFollowTheKind) {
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
  DeclarationTable table;
  for (const Case& c : cases) {
    const ElementDeclaration* record = table.constantDeclaration(c.text, c.kind);
    EXPECT_EQ(record->width, c.width) << c.text;
    EXPECT_EQ(record->size, 0) << c.text;
    EXPECT_EQ(record->name, c.text);
    EXPECT_EQ(record->kind, c.kind);
    EXPECT_TRUE(record->text.empty());
  }
  EXPECT_EQ(table.constants().begin()->first, "10-''");
  EXPECT_TRUE(table.entries().empty());
}

// Widths of constants too long for 32 bits stop at the largest width, as bit-range bounds do.
TEST(ElementDeclaration, ConstantWidthsSaturate) {
  constexpr std::int32_t kMax = 2147483647;
  EXPECT_EQ(constantWidth(536870911, ElementKind::HexConstant), 2147483644);
  EXPECT_EQ(constantWidth(536870912, ElementKind::HexConstant), kMax);
  EXPECT_EQ(constantWidth(std::size_t{1} << 40, ElementKind::HexConstant), kMax);
  EXPECT_EQ(constantWidth(2147483649u, ElementKind::BinaryConstant), kMax);
  EXPECT_EQ(constantWidth(2147483650u, ElementKind::BinaryConstant), kMax);
  EXPECT_EQ(constantWidth(std::size_t{1} << 40, ElementKind::DecimalConstant), 1);
}

TEST(ElementDeclaration, SequenceFollowsCreationOrder) {
  ElementDeclaration early("b", 1, 1, ElementKind::Signal);
  ElementDeclaration late("1", ElementKind::DecimalConstant, "");
  EXPECT_TRUE(DeclarationOrder()(&early, &late));
  EXPECT_FALSE(DeclarationOrder()(&late, &early));
  EXPECT_TRUE(isConstantKind(ElementKind::BinaryConstant));
  EXPECT_FALSE(isConstantKind(ElementKind::FunctionParameter));
}

}  // namespace
}  // namespace vornix
