#include "analysis/race_analysis.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/store_builder.h"

namespace vornix::testing {
namespace {

using BodyMaker = std::function<Expression(StoreBuilder&)>;

// z is declared before a, so declaration order and name order differ.
std::unique_ptr<StoreBuilder> declared() {
  auto builder = std::make_unique<StoreBuilder>();
  builder->declare("z", 8, ElementKind::Variable);
  builder->declare("a", 8, ElementKind::Variable);
  builder->declare("b", 8, ElementKind::Variable);
  builder->declare("x", 8, ElementKind::Variable, 16);
  return builder;
}

// The races of the store's instructions, one text per report: "I1 a: y1 y2".
std::vector<std::string> racesOf(StoreBuilder& builder) {
  builder.finishParse();
  findRaceConditions(builder.store);
  const ReportBuilder& store = builder.store;
  std::vector<std::string> races;
  for (auto [id, race] : store.reports.races.enumerate()) {
    std::string text = builder.text(store.program.instructions[race.instruction].name) + " " +
                       builder.text(store.declarations[race.element].name) + ":";
    for (RaceMemberId id : race.members) {
      const OperationId member = store.reports.raceMembers[id];
      text += ' ';
      text += builder.text(store.program.operations[member].name);
    }
    races.push_back(text);
  }
  return races;
}

TEST(RaceAnalysis, ReadAndWrittenByTwoOperations) {
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, BodyMaker>> bodies;
    std::vector<std::string> listed;
    std::vector<std::string> races;
  };
  const Case cases[] = {
      {"a writer and a reader",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("a"), whole("b")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("b"), whole("a")); }}},
       {"y1", "y2"},
       {"y1 a: y1 y2", "y1 b: y1 y2"}},
      {"two writers only",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("a"), whole("z")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("a"), whole("b")); }}},
       {"y1", "y2"},
       {}},
      {"two readers only",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("z"), whole("a")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("b"), whole("a")); }}},
       {"y1", "y2"},
       {}},
      {"one operation reads and writes",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("a"), whole("a"), whole("b")); }}},
       {"y1"},
       {}},
      {"every accessor is listed, readers and writers, in creation order",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("a"), whole("z")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("a"), whole("z")); }},
        {"y3", [](StoreBuilder& b) { return b.assign(whole("b"), whole("a")); }}},
       {"y3", "y1", "y2"},
       {"y1 a: y1 y2 y3"}},
      {"an increment writes only: against a reader",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("x"), whole("x"), decimal("1")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("a"), whole("x")); }}},
       {"y1", "y2"},
       {"y1 x: y1 y2"}},
      {"two increments",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("x"), whole("x"), decimal("1")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("x"), whole("x"), decimal("1")); }}},
       {"y1", "y2"},
       {}},
      {"array element and bit are the same element",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("x"), whole("z")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("a"), bit("x")); }}},
       {"y1", "y2"},
       {"y1 x: y1 y2"}},
      {"undeclared names and calls take no part",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("p"), whole("a")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("b"), whole("p")); }},
        {"y3", [](StoreBuilder& b) { return b.call("a"); }}},
       {"y1", "y2", "y3"},
       {}},
      {"a constant is never written",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("a"), decimal("1")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("b"), whole("b"), whole("z")); }},
        {"y3", [](StoreBuilder& b) { return b.assign(whole("z"), whole("a"), decimal("1")); }}},
       {"y1", "y2", "y3"},
       {"y1 z: y2 y3", "y1 a: y1 y3"}},
      {"an operation listed twice counts once",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("a"), whole("a"), whole("b")); }}},
       {"y1", "y1"},
       {}},
      {"names without an operation are ignored",
       {{"y1", [](StoreBuilder& b) { return b.assign(whole("a"), whole("b")); }},
        {"y2", [](StoreBuilder& b) { return b.assign(whole("b"), whole("a")); }}},
       {"y7", "y1", "y8", "y2"},
       {"y1 a: y1 y2", "y1 b: y1 y2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto builder = declared();
    for (const auto& [name, body] : c.bodies) builder->operation(name, body(*builder));
    builder->instruction("y1", c.listed);
    EXPECT_EQ(racesOf(*builder), c.races);
  }
}

TEST(RaceAnalysis, OrdersFollowCreationNotNames) {
  // y2 is created before y1, z declared before a.
  auto builder = declared();
  builder->operation("y2", builder->assign(whole("z"), whole("a")));
  builder->operation("y1", builder->assign(whole("a"), whole("z")));
  builder->instruction("y1", {"y1", "y2"});
  EXPECT_EQ(racesOf(*builder), (std::vector<std::string>{"y1 z: y2 y1", "y1 a: y2 y1"}));
}

TEST(RaceAnalysis, EachInstructionIsAnalysedOnItsOwnAndALaterDefinitionWins) {
  auto builder = declared();
  builder->operation("y1", builder->assign(whole("a"), whole("z")));
  builder->operation("y2", builder->assign(whole("b"), whole("a")));
  builder->operation("y3", builder->assign(whole("z"), whole("b")));
  builder->operation("y1", builder->assign(whole("x"), whole("b")));  // replaces y1
  builder->instruction("y1", {"y1", "y2"});
  builder->instruction("y2", {"y2", "y3"});
  builder->instruction("y3", {"y1", "y3"});
  EXPECT_EQ(racesOf(*builder), (std::vector<std::string>{"y1 b: y2 y1", "y2 b: y2 y3"}));
}

}  // namespace
}  // namespace vornix::testing
