#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "analysis/micro_element.h"
#include "specification/constant_table.h"
#include "support/tree_builders.h"

namespace vornix::testing {
namespace {

using BodyMaker = std::function<std::unique_ptr<OperationExpression>()>;

// z is declared before a, so creation order and name order differ.
class RaceAnalysisTest : public ::testing::Test {
 protected:
  ElementDeclaration z{"z", 8, 1, ElementKind::Variable};
  ElementDeclaration a{"a", 8, 1, ElementKind::Variable};
  ElementDeclaration b{"b", 8, 1, ElementKind::Variable};
  ElementDeclaration x{"x", 8, 16, ElementKind::Variable};
  ConstantTable constants;
  MicroOperationMap operations;

  std::unique_ptr<ElementAccess> one() {
    return constant(constants.constantDeclaration("1", ElementKind::DecimalConstant));
  }

  // Creates the micro-operations in the order given.
  void define(std::vector<std::pair<std::string, BodyMaker>> bodies) {
    for (auto& [name, body] : bodies) {
      operations[name] = std::make_unique<MicroOperation>(name, body());
    }
  }

  // The races of one instruction listing `names`, as "element: op op".
  std::vector<std::string> racesOf(std::vector<std::string> names) {
    MicroInstruction instruction("i", std::make_unique<std::vector<std::string>>(names));
    instruction.link(operations);
    ReportSet target;
    instruction.check(target);
    std::vector<std::string> races;
    for (const auto& race : target.raceConditions) {
      std::string text = race->elementName + ":";
      for (const MicroOperation* operation : race->operations) text += " " + operation->name;
      races.push_back(text);
    }
    return races;
  }
};

TEST_F(RaceAnalysisTest, ReadAndWrittenByTwoOperations) {
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, BodyMaker>> bodies;
    std::vector<std::string> listed;
    std::vector<std::string> races;
  };
  const Case cases[] = {
      {"a writer and a reader",
       {{"y1", [&] { return assign(whole(&a, "a"), whole(&b, "b")); }},
        {"y2", [&] { return assign(whole(&b, "b"), whole(&a, "a")); }}},
       {"y1", "y2"},
       {"a: y1 y2", "b: y1 y2"}},
      {"two writers only",
       {{"y1", [&] { return assign(whole(&a, "a"), whole(&z, "z")); }},
        {"y2", [&] { return assign(whole(&a, "a"), whole(&b, "b")); }}},
       {"y1", "y2"},
       {}},
      {"two readers only",
       {{"y1", [&] { return assign(whole(&z, "z"), whole(&a, "a")); }},
        {"y2", [&] { return assign(whole(&b, "b"), whole(&a, "a")); }}},
       {"y1", "y2"},
       {}},
      {"one operation reads and writes",
       {{"y1", [&] { return assign(whole(&a, "a"), math(whole(&a, "a"), whole(&b, "b"))); }}},
       {"y1"},
       {}},
      {"every accessor is listed, readers and writers",
       {{"y1", [&] { return assign(whole(&a, "a"), whole(&z, "z")); }},
        {"y2", [&] { return assign(whole(&a, "a"), whole(&z, "z")); }},
        {"y3", [&] { return assign(whole(&b, "b"), whole(&a, "a")); }}},
       {"y3", "y1", "y2"},
       {"a: y1 y2 y3"}},
      {"an increment writes only: against a reader",
       {{"y1", [&] { return assign(whole(&x, "x"), math(whole(&x, "x"), one())); }},
        {"y2", [&] { return assign(whole(&a, "a"), whole(&x, "x")); }}},
       {"y1", "y2"},
       {"x: y1 y2"}},
      {"two increments",
       {{"y1", [&] { return assign(whole(&x, "x"), math(whole(&x, "x"), one())); }},
        {"y2", [&] { return assign(whole(&x, "x"), math(whole(&x, "x"), one())); }}},
       {"y1", "y2"},
       {}},
      {"array element and bit are the same element",
       {{"y1", [&] { return assign(indexed(&x, "x", "k"), whole(&z, "z")); }},
        {"y2", [&] { return assign(whole(&a, "a"), bit(&x, "x", "3")); }}},
       {"y1", "y2"},
       {"x: y1 y2"}},
      {"the report carries the declared name",
       {{"y1", [&] { return assign(whole(&a, "alias"), whole(&z, "z")); }},
        {"y2", [&] { return assign(whole(&b, "b"), whole(&a, "a")); }}},
       {"y1", "y2"},
       {"a: y1 y2"}},
      {"undeclared names and calls take no part",
       {{"y1", [&] { return assign(whole(nullptr, "p"), whole(&a, "a")); }},
        {"y2", [&] { return assign(whole(&b, "b"), whole(nullptr, "p")); }},
        {"y3", [&] { return std::make_unique<GeneralizedCallExpression>(whole(nullptr, "a")); }}},
       {"y1", "y2", "y3"},
       {}},
      {"a constant is never written",
       {{"y1", [&] { return assign(whole(&a, "a"), one()); }},
        {"y2", [&] { return assign(whole(&b, "b"), math(whole(&b, "b"), whole(&z, "z"))); }},
        {"y3", [&] { return assign(whole(&z, "z"), math(whole(&a, "a"), one())); }}},
       {"y1", "y2", "y3"},
       {"z: y2 y3", "a: y1 y3"}},
      {"an operation listed twice counts once",
       {{"y1", [&] { return assign(whole(&a, "a"), math(whole(&a, "a"), whole(&b, "b"))); }}},
       {"y1", "y1"},
       {}},
  };
  for (const Case& c : cases) {
    operations.clear();
    define(c.bodies);
    EXPECT_EQ(racesOf(c.listed), c.races) << c.label;
  }
}

TEST_F(RaceAnalysisTest, OrdersFollowCreationNotNames) {
  // y2 is created before y1, z before a.
  define({{"y2", [&] { return assign(whole(&z, "z"), whole(&a, "a")); }},
          {"y1", [&] { return assign(whole(&a, "a"), whole(&z, "z")); }}});
  EXPECT_EQ(racesOf({"y1", "y2"}), (std::vector<std::string>{"z: y2 y1", "a: y2 y1"}));
}

TEST_F(RaceAnalysisTest, EachInstructionIsAnalysedOnItsOwn) {
  define({{"y1", [&] { return assign(whole(&a, "a"), whole(&z, "z")); }},
          {"y2", [&] { return assign(whole(&b, "b"), whole(&a, "a")); }},
          {"y3", [&] { return assign(whole(&z, "z"), whole(&b, "b")); }}});
  EXPECT_EQ(racesOf({"y1", "y2"}), (std::vector<std::string>{"a: y1 y2"}));
  EXPECT_EQ(racesOf({"y2", "y3"}), (std::vector<std::string>{"b: y2 y3"}));
  EXPECT_EQ(racesOf({"y1", "y3"}), (std::vector<std::string>{"z: y1 y3"}));
}

}  // namespace
}  // namespace vornix::testing
