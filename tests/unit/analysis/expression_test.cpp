#include "analysis/expression.h"

#include <gtest/gtest.h>

#include <functional>

#include "specification/constant_table.h"
#include "support/tree_builders.h"

namespace vornix::testing {
namespace {

// Declarations shared by the cases: 8-bit a, b, m, 4-bit c, d, a 1-bit element named 1,
// and constants as the parser
// would enter them.
class ExpressionCheckTest : public ::testing::Test {
 protected:
  ElementDeclaration a{"a", 8, 1, ElementKind::Variable};
  ElementDeclaration b{"b", 8, 1, ElementKind::Variable};
  ElementDeclaration m{"m", 8, 16, ElementKind::Variable};
  ElementDeclaration c{"c", 4, 1, ElementKind::Signal};
  ElementDeclaration d{"d", 4, 1, ElementKind::Signal};
  ElementDeclaration one{"1", 1, 1, ElementKind::Variable};
  ConstantTable constants;

  const ElementDeclaration* decimal(const std::string& digits) {
    return constants.constantDeclaration(digits, ElementKind::DecimalConstant);
  }
  const ElementDeclaration* hex(const std::string& digits) {
    return constants.constantDeclaration(digits, ElementKind::HexConstant);
  }
  const ElementDeclaration* binary(const std::string& quoted) {
    return constants.constantDeclaration(quoted, ElementKind::BinaryConstant);
  }

  static Findings checked(const Expression& expression) {
    ReportSet set;
    expression.check(set);
    return findingsOf(set);
  }
};

TEST_F(ExpressionCheckTest, AccessWidthFollowsTheOperandForm) {
  struct Case {
    const char* label;
    AccessPtr access;
    std::int64_t width;
  };
  Case cases[] = {
      {"whole element", whole(&a, "a"), 8},
      {"array element", indexed(&m, "m", "i"), 8},
      {"one bit by number", bit(&a, "a", "3"), 1},
      {"one bit by name", bit(&c, "c", "k"), 1},
      {"range high to low", bits(&a, "a", "7", "0"), 8},
      {"range low to high", bits(&a, "a", "0", "7"), 8},
      {"range of one bit", bits(&a, "a", "5", "5"), 1},
      {"range at the 32-bit limit", bits(&a, "a", "2147483647", "0"), 2147483648},
      {"range across the whole 32-bit span", bits(&a, "a", "-2147483648", "2147483647"),
       4294967296},
      {"decimal constant", constant(decimal("200")), 1},
      {"hexadecimal constant of two digits", constant(hex("ff")), 8},
      {"binary constant of four digits", constant(binary("\"1010\"")), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(accessWidth(*c.access), c.width) << c.label;
}

TEST_F(ExpressionCheckTest, AssignmentRules) {
  struct Case {
    const char* label;
    std::function<std::unique_ptr<Expression>()> tree;
    Findings expected;
  };
  const Case cases[] = {
      {"undeclared to undeclared: target first, nothing recorded",
       [&] { return assign(whole(nullptr, "p"), whole(nullptr, "q")); },
       {{"p", "q"}, {}, {}}},
      {"narrower source: target named first",
       [&] { return assign(whole(&a, "a"), whole(&c, "c")); },
       {{}, {"a 8 c 4"}, {"a:W", "c:R"}}},
      {"equal widths",
       [&] { return assign(whole(&a, "a"), whole(&b, "b")); },
       {{}, {}, {"a:W", "b:R"}}},
      {"constant 0 fits any width",
       [&] { return assign(whole(&a, "a"), constant(decimal("0"))); },
       {{}, {}, {"a:W", "0:R"}}},
      {"constant 5 is one bit, and no warning outside math",
       [&] { return assign(whole(&a, "a"), constant(decimal("5"))); },
       {{}, {"a 8 5 1"}, {"a:W", "5:R"}}},
      {"bit range source of matching width",
       [&] { return assign(whole(&c, "c"), bits(&a, "a", "0", "3")); },
       {{}, {}, {"c:W", "a:R"}}},
      {"declared target, undeclared source: no width check",
       [&] { return assign(whole(&a, "a"), whole(nullptr, "q")); },
       {{"q"}, {}, {"a:W"}}},
      {"sum narrower than target",
       [&] { return assign(whole(&a, "a"), math(whole(&c, "c"), whole(&d, "d"))); },
       {{}, {"a 8 math operation result 4"}, {"a:W", "c:R", "d:R"}}},
      {"mixed widths in the sum: error, no result check",
       [&] { return assign(whole(&c, "c"), math(whole(&a, "a"), whole(&d, "d"))); },
       {{}, {"a 8 d 4"}, {"c:W", "a:R", "d:R"}}},
      {"constant in the sum: warning, no result check",
       [&] { return assign(whole(&c, "c"), math(whole(&a, "a"), constant(hex("f")))); },
       {{}, {"(w) a 8 f 4"}, {"c:W", "a:R", "f:R"}}},
      {"undeclared left: the result takes the right operand's width",
       [&] { return assign(whole(&a, "a"), math(whole(nullptr, "q"), constant(decimal("1")))); },
       {{"q"}, {"a 8 math operation result 1"}, {"a:W", "1:R"}}},
      {"undeclared target: the math operation is still checked",
       [&] { return assign(whole(nullptr, "p"), math(whole(&c, "c"), whole(nullptr, "q"))); },
       {{"p", "q"}, {}, {"c:R"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(checked(*c.tree()), c.expected) << c.label;
}

TEST_F(ExpressionCheckTest, IncrementFormRecordsOnlyTheWrite) {
  struct Case {
    const char* label;
    std::function<std::unique_ptr<Expression>()> tree;
    Findings expected;
  };
  const Case cases[] = {
      {"x := x + 1",
       [&] { return assign(whole(&a, "a"), math(whole(&a, "a"), constant(decimal("1")))); },
       {{}, {}, {"a:W"}}},
      {"m[i] := m[j] + 1",
       [&] {
         return assign(indexed(&m, "m", "i"), math(indexed(&m, "m", "j"), constant(decimal("1"))));
       },
       {{}, {}, {"m:W"}}},
      {"a bit range of x counts as x",
       [&] {
         return assign(bits(&a, "a", "3", "0"), math(whole(&a, "a"), constant(decimal("1"))));
       },
       {{}, {}, {"a:W"}}},
      {"two undeclared names count as the same element",
       [&] {
         return assign(whole(nullptr, "p"), math(whole(nullptr, "q"), constant(decimal("1"))));
       },
       {{"p"}, {}, {}}},
      {"a hexadecimal 1 is the constant 1 too",
       [&] { return assign(whole(&a, "a"), math(whole(&a, "a"), constant(hex("1")))); },
       {{}, {}, {"a:W"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(checked(*c.tree()), c.expected) << c.label;
}

TEST_F(ExpressionCheckTest, NearIncrementsAreOrdinaryMathOperations) {
  struct Case {
    const char* label;
    std::function<std::unique_ptr<Expression>()> tree;
    Findings expected;
  };
  const Case cases[] = {
      {"x := x + b with b undeclared",
       [&] { return assign(whole(&a, "a"), math(whole(&a, "a"), whole(nullptr, "q"))); },
       {{"q"}, {}, {"a:W", "a:R"}}},
      {"x := y + 1",
       [&] { return assign(whole(&a, "a"), math(whole(&b, "b"), constant(decimal("1")))); },
       {{}, {"(w) b 8 1 1"}, {"a:W", "b:R", "1:R"}}},
      {"x := x + 2",
       [&] { return assign(whole(&a, "a"), math(whole(&a, "a"), constant(decimal("2")))); },
       {{}, {"(w) a 8 2 1"}, {"a:W", "a:R", "2:R"}}},
      {"x := x + \"1\" (binary text keeps its quotes)",
       [&] { return assign(whole(&a, "a"), math(whole(&a, "a"), constant(binary("\"1\"")))); },
       {{}, {"(w) a 8 \"1\" 1"}, {"a:W", "a:R", "\"1\":R"}}},
      {"x := 1 + x",
       [&] { return assign(whole(&a, "a"), math(constant(decimal("1")), whole(&a, "a"))); },
       {{}, {"(w) 1 1 a 8"}, {"a:W", "1:R", "a:R"}}},
      {"x := x + y where y is an element named 1",
       [&] { return assign(whole(&c, "c"), math(whole(&c, "c"), whole(&one, "1"))); },
       {{}, {"c 4 1 1"}, {"c:W", "c:R", "1:R"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(checked(*c.tree()), c.expected) << c.label;
}

TEST_F(ExpressionCheckTest, ComparisonRules) {
  struct Case {
    const char* label;
    std::function<std::unique_ptr<Expression>()> tree;
    Findings expected;
  };
  const Case cases[] = {
      {"both operands in one record",
       [&] { return compare(whole(&a, "a"), whole(&b, "b")); },
       {{}, {}, {"a:R b:R"}}},
      {"constant 0 has no exemption",
       [&] { return compare(whole(&a, "a"), constant(decimal("0"))); },
       {{}, {"a 8 0 1"}, {"a:R 0:R"}}},
      {"nothing declared: no empty record",
       [&] { return compare(whole(nullptr, "p"), whole(nullptr, "q")); },
       {{"p", "q"}, {}, {}}},
      {"undeclared source",
       [&] { return compare(whole(&a, "a"), whole(nullptr, "q")); },
       {{"q"}, {}, {"a:R"}}},
      {"sum narrower than the left operand: the math records come first",
       [&] { return compare(whole(&a, "a"), math(whole(&c, "c"), whole(&d, "d"))); },
       {{}, {"a 8 math operation result 4"}, {"c:R", "d:R", "a:R"}}},
      {"constant in the sum: warning only",
       [&] { return compare(whole(&c, "c"), math(whole(&a, "a"), constant(decimal("1")))); },
       {{}, {"(w) a 8 1 1"}, {"a:R", "1:R", "c:R"}}},
      {"undeclared left of a sum",
       [&] { return compare(whole(nullptr, "p"), math(whole(&c, "c"), whole(&d, "d"))); },
       {{"p"}, {}, {"c:R", "d:R"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(checked(*c.tree()), c.expected) << c.label;
}

TEST_F(ExpressionCheckTest, SingleOperandAndGeneralizedCall) {
  EXPECT_EQ(checked(BoolOperandExpression(whole(&a, "a"))), (Findings{{}, {}, {"a:R"}}));
  EXPECT_EQ(checked(BoolOperandExpression(whole(nullptr, "p"))), (Findings{{"p"}, {}, {}}));
  // A call never consults a declaration and never makes a name error.
  EXPECT_EQ(checked(GeneralizedCallExpression(whole(nullptr, "sqrt"))),
            (Findings{{}, {}, {"sqrt:G"}}));
}

TEST_F(ExpressionCheckTest, RecordsPointAtTheTreesOwnAccesses) {
  auto tree = assign(whole(&a, "a"), whole(&b, "b"));
  ReportSet set;
  tree->check(set);
  ASSERT_EQ(set.accessReports.size(), 2u);
  EXPECT_EQ(set.accessReports[0]->entries[0].access, tree->target.get());
  EXPECT_EQ(set.accessReports[1]->entries[0].access, tree->source.get());
  EXPECT_EQ(set.accessReports[0]->element(), nullptr);
}

}  // namespace
}  // namespace vornix::testing
