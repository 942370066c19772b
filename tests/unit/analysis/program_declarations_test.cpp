#include "analysis/program_declarations.h"

#include <gtest/gtest.h>

#include <memory>

#include "specification/declaration_table.h"

namespace vornix {
namespace {

class ProgramDeclarationsTest : public ::testing::Test {
 protected:
  void declare(const char* name, std::int32_t width, ElementKind kind) {
    table_.addDeclaration(std::make_unique<ElementDeclaration>(name, width, 1, kind));
  }
  std::string name(DeclarationId id) const { return symbols_.str(declarations_[id].name); }

  DeclarationTable table_;
  SymbolTable symbols_;
  ProgramDeclarations declarations_;
};

TEST_F(ProgramDeclarationsTest, SpecificationDeclarationsInCreationOrderFoundBySymbol) {
  declare("zeta", 8, ElementKind::Variable);
  declare("alpha", 4, ElementKind::InputPort);
  declare("x7", 2, ElementKind::Signal);  // named like a logical condition
  const Symbol early = symbols_.intern("alpha");
  declarations_.bind(table_, symbols_);

  ASSERT_EQ(declarations_.size(), 3u);
  EXPECT_EQ(name(DeclarationId{0}), "zeta");
  EXPECT_EQ(name(DeclarationId{1}), "alpha");
  EXPECT_EQ(declarations_.find(early), DeclarationId{1});
  EXPECT_EQ(declarations_[declarations_.find(symbols_.intern("x7"))].width, 2);
  EXPECT_EQ(declarations_[DeclarationId{1}].kind, ElementKind::InputPort);
  for (const char* missing : {"Alpha", "x8", "y7", "later"}) {
    EXPECT_EQ(declarations_.find(symbols_.intern(missing)), none<DeclarationId>()) << missing;
  }
  EXPECT_FALSE(declarations_.isConstant(DeclarationId{0}));
  EXPECT_FALSE(declarations_.isConstant(none<DeclarationId>()));
}

TEST_F(ProgramDeclarationsTest, ConstantsOnePerKindAndTextWithTheirWidths) {
  declare("a", 8, ElementKind::Variable);
  declarations_.bind(table_, symbols_);
  struct Case {
    const char* text;
    ElementKind kind;
    std::int32_t width;
  };
  const Case cases[] = {
      {"12", ElementKind::DecimalConstant, 1}, {"12", ElementKind::HexConstant, 8},
      {"0ff", ElementKind::HexConstant, 12},   {"\"0|1\"", ElementKind::BinaryConstant, 3},
      {"a", ElementKind::HexConstant, 4},  // the same text as a declared name
  };
  for (const Case& c : cases) {
    const DeclarationId id = declarations_.constant(symbols_.intern(c.text), c.kind, symbols_);
    EXPECT_TRUE(declarations_.isConstant(id)) << c.text;
    EXPECT_EQ(declarations_[id].width, c.width) << c.text;
    EXPECT_EQ(declarations_[id].kind, c.kind) << c.text;
    EXPECT_EQ(declarations_.constant(symbols_.intern(c.text), c.kind, symbols_), id) << c.text;
  }
  EXPECT_EQ(declarations_.size(), 1u + std::size(cases));
  EXPECT_EQ(declarations_.find(symbols_.intern("a")), DeclarationId{0});
  EXPECT_EQ(symbols_.str(declarations_.zeroText()), "0");
  EXPECT_EQ(symbols_.str(declarations_.oneText()), "1");
}

}  // namespace
}  // namespace vornix
