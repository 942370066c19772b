#include "specification/declaration_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/error.h"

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
  EXPECT_NE(table.findDeclaration("acc"), nullptr);
  EXPECT_EQ(table.findDeclaration("Acc"), nullptr);
  EXPECT_EQ(table.findDeclaration("12"), nullptr);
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
  ElementDeclaration late("a", 1, 1, ElementKind::Variable);
  EXPECT_TRUE(DeclarationOrder()(&early, &late));
  EXPECT_FALSE(DeclarationOrder()(&late, &early));
  EXPECT_TRUE(isConstantKind(ElementKind::BinaryConstant));
  EXPECT_FALSE(isConstantKind(ElementKind::FunctionParameter));
}

}  // namespace
}  // namespace vornix
