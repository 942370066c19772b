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
  EXPECT_EQ(table.findDeclaration("4-12")->name, "12");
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
  EXPECT_EQ(table.findDeclaration("4-10"), first);
  EXPECT_EQ(table.findDeclaration("7-10"), hex);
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
  EXPECT_EQ(table.entries().begin()->first, "10-''");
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
