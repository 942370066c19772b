#include "analysis/expression_checks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "analysis/accesses.h"
#include "support/store_builder.h"

namespace vornix::testing {
namespace {

// 8-bit a, b, m (an array), 4-bit c, d, and a 1-bit element named 1.
std::unique_ptr<StoreBuilder> declared() {
  auto builder = std::make_unique<StoreBuilder>();
  builder->declare("a", 8, ElementKind::Variable);
  builder->declare("b", 8, ElementKind::Variable);
  builder->declare("m", 8, ElementKind::Variable, 16);
  builder->declare("c", 4, ElementKind::Signal);
  builder->declare("d", 4, ElementKind::Signal);
  builder->declare("1", 1, ElementKind::Variable);
  return builder;
}

struct Case {
  const char* label;
  std::function<Expression(StoreBuilder&)> expression;
  Findings findings;
  std::vector<std::string> accesses;
};

void expectChecks(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto builder = declared();
    const Expression expression = c.expression(*builder);
    ExpressionChecks checks(builder->store.program, builder->store.declarations,
                            builder->store.reports);
    checks.check(builder->store.symbols.intern("y1"), expression);
    EXPECT_EQ(findingsOf(builder->store), c.findings);
    EXPECT_EQ(accessesOf(builder->store, expression), c.accesses);
  }
}

TEST(ExpressionChecks, AccessWidthFollowsTheOperandForm) {
  struct WidthCase {
    const char* label;
    OperandSpec operand;
    std::int64_t width;
  };
  const WidthCase cases[] = {
      {"whole element", whole("a"), 8},
      {"array element", whole("m"), 8},
      {"one bit", bit("a"), 1},
      {"range high to low", bits("a", "7", "0"), 8},
      {"range low to high", bits("a", "0", "7"), 8},
      {"range of one bit", bits("a", "5", "5"), 1},
      {"range at the 32-bit limit", bits("a", "2147483647", "0"), 2147483648},
      {"range bounds saturate", bits("a", "99999999999", "0"), 2147483648},
      {"decimal constant", decimal("200"), 1},
      {"hexadecimal constant of two digits", hex("ff"), 8},
      {"binary constant of four digits", binary("\"1010\""), 4},
  };
  for (const WidthCase& c : cases) {
    auto builder = declared();
    const Expression expression = builder->single(c.operand);
    EXPECT_EQ(accessWidth(builder->store.program, builder->store.declarations, expression.first),
              c.width)
        << c.label;
  }
}

TEST(ExpressionChecks, AssignmentRules) {
  expectChecks({
      {"undeclared to undeclared: target first, nothing recorded",
       [](StoreBuilder& b) { return b.assign(whole("p"), whole("q")); },
       {{"p", "q"}, {}},
       {}},
      {"narrower source: target named first",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("c")); },
       {{}, {"a 8 c 4"}},
       {"a:W", "c:R"}},
      {"equal widths",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("b")); },
       {{}, {}},
       {"a:W", "b:R"}},
      {"constant 0 fits any width",
       [](StoreBuilder& b) { return b.assign(whole("a"), decimal("0")); },
       {{}, {}},
       {"a:W", "0:R"}},
      {"hexadecimal 0 too",
       [](StoreBuilder& b) { return b.assign(whole("a"), hex("0")); },
       {{}, {}},
       {"a:W", "0:R"}},
      {"constant 5 is one bit, and no warning outside math",
       [](StoreBuilder& b) { return b.assign(whole("a"), decimal("5")); },
       {{}, {"a 8 5 1"}},
       {"a:W", "5:R"}},
      {"bit range source of matching width",
       [](StoreBuilder& b) { return b.assign(whole("c"), bits("a", "0", "3")); },
       {{}, {}},
       {"c:W", "a:R"}},
      {"declared target, undeclared source: no width check",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("q")); },
       {{"q"}, {}},
       {"a:W"}},
      {"sum narrower than target",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("c"), whole("d")); },
       {{}, {"a 8 result 4"}},
       {"a:W", "c:R", "d:R"}},
      {"mixed widths in the sum: error, no result check",
       [](StoreBuilder& b) { return b.assign(whole("c"), whole("a"), whole("d")); },
       {{}, {"a 8 d 4"}},
       {"c:W", "a:R", "d:R"}},
      {"constant in the sum: warning, no result check",
       [](StoreBuilder& b) { return b.assign(whole("c"), whole("a"), hex("f")); },
       {{}, {"(w) a 8 f 4"}},
       {"c:W", "a:R", "f:R"}},
      {"undeclared left: the result takes the right operand's width",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("q"), decimal("1")); },
       {{"q"}, {"a 8 result 1"}},
       {"a:W", "1:R"}},
      {"undeclared target: the math operation is still checked",
       [](StoreBuilder& b) { return b.assign(whole("p"), whole("c"), whole("q")); },
       {{"p", "q"}, {}},
       {"c:R"}},
  });
}

TEST(ExpressionChecks, IncrementFormRecordsOnlyTheWrite) {
  expectChecks({
      {"x := x + 1",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("a"), decimal("1")); },
       {{}, {}},
       {"a:W"}},
      {"a bit range of x counts as x",
       [](StoreBuilder& b) { return b.assign(bits("a", "3", "0"), whole("a"), decimal("1")); },
       {{}, {}},
       {"a:W"}},
      {"two undeclared names count as the same element",
       [](StoreBuilder& b) { return b.assign(whole("p"), whole("q"), decimal("1")); },
       {{"p"}, {}},
       {}},
      {"a hexadecimal 1 is the constant 1 too",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("a"), hex("1")); },
       {{}, {}},
       {"a:W"}},
  });
}

TEST(ExpressionChecks, NearIncrementsAreOrdinaryMathOperations) {
  expectChecks({
      {"x := x + b with b undeclared",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("a"), whole("q")); },
       {{"q"}, {}},
       {"a:W", "a:R"}},
      {"x := y + 1",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("b"), decimal("1")); },
       {{}, {"(w) b 8 1 1"}},
       {"a:W", "b:R", "1:R"}},
      {"x := x + 2",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("a"), decimal("2")); },
       {{}, {"(w) a 8 2 1"}},
       {"a:W", "a:R", "2:R"}},
      {"x := x + \"1\" (binary text keeps its quotes)",
       [](StoreBuilder& b) { return b.assign(whole("a"), whole("a"), binary("\"1\"")); },
       {{}, {"(w) a 8 \"1\" 1"}},
       {"a:W", "a:R", "\"1\":R"}},
      {"x := 1 + x",
       [](StoreBuilder& b) { return b.assign(whole("a"), decimal("1"), whole("a")); },
       {{}, {"(w) 1 1 a 8"}},
       {"a:W", "1:R", "a:R"}},
      {"x := x + y where y is an element named 1",
       [](StoreBuilder& b) { return b.assign(whole("c"), whole("c"), whole("1")); },
       {{}, {"c 4 1 1"}},
       {"c:W", "c:R", "1:R"}},
  });
}

TEST(ExpressionChecks, ComparisonRules) {
  expectChecks({
      {"both operands recorded",
       [](StoreBuilder& b) { return b.compare(whole("a"), whole("b")); },
       {{}, {}},
       {"a:R", "b:R"}},
      {"constant 0 has no exemption",
       [](StoreBuilder& b) { return b.compare(whole("a"), decimal("0")); },
       {{}, {"a 8 0 1"}},
       {"a:R", "0:R"}},
      {"nothing declared",
       [](StoreBuilder& b) { return b.compare(whole("p"), whole("q")); },
       {{"p", "q"}, {}},
       {}},
      {"undeclared source",
       [](StoreBuilder& b) { return b.compare(whole("a"), whole("q")); },
       {{"q"}, {}},
       {"a:R"}},
      {"sum narrower than the left operand: the math records come first",
       [](StoreBuilder& b) { return b.compare(whole("a"), whole("c"), whole("d")); },
       {{}, {"a 8 result 4"}},
       {"c:R", "d:R", "a:R"}},
      {"constant in the sum: warning only",
       [](StoreBuilder& b) { return b.compare(whole("c"), whole("a"), decimal("1")); },
       {{}, {"(w) a 8 1 1"}},
       {"a:R", "1:R", "c:R"}},
      {"undeclared left of a sum: named before the sum's names",
       [](StoreBuilder& b) { return b.compare(whole("p"), whole("q"), whole("d")); },
       {{"p", "q"}, {}},
       {"d:R"}},
  });
}

TEST(ExpressionChecks, SingleOperandAndGeneralizedCall) {
  expectChecks({
      {"declared operand", [](StoreBuilder& b) { return b.single(whole("a")); }, {{}, {}}, {"a:R"}},
      {"undeclared operand", [](StoreBuilder& b) { return b.single(whole("p")); }, {{"p"}, {}}, {}},
      // A call never consults a declaration and never makes a name error.
      {"call of a declared name", [](StoreBuilder& b) { return b.call("a"); }, {{}, {}}, {"a:G"}},
  });
}

TEST(ExpressionChecks, ReportsNameTheirElementAndSites) {
  auto builder = declared();
  const Expression expression = builder->assign(whole("p"), whole("a"), whole("c"));
  ExpressionChecks checks(builder->store.program, builder->store.declarations,
                          builder->store.reports);
  checks.check(builder->store.symbols.intern("x4"), expression);
  const ReportRecords& reports = builder->store.reports;
  ASSERT_EQ(reports.nameErrors.size(), 1u);
  EXPECT_EQ(builder->text(reports.nameErrors[NameErrorId{}].element), "x4");
  EXPECT_EQ(reports.nameErrors[NameErrorId{}].site, expression.first);
  EXPECT_EQ(builder->text(reports.nameErrors[NameErrorId{}].name), "p");
  ASSERT_EQ(reports.rangeErrors.size(), 1u);
  EXPECT_EQ(reports.rangeErrors[RangeErrorId{}].first, nextId(expression.first));
  EXPECT_EQ(reports.rangeErrors[RangeErrorId{}].second, nextId(expression.first, 2));
}

}  // namespace
}  // namespace vornix::testing
