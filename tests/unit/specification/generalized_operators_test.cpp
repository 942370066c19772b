#include "specification/generalized_operators.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/expression.h"
#include "analysis/micro_element.h"
#include "common/file_system.h"
#include "driver/report_builder.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

// The folder found from `cwd`, or "" when there is none.
std::string findGeneral(FakeFileSystem& fs) {
  std::string result;
  return findFolderBelowParent(fs, "general", result) ? result : "";
}

TEST(FindFolderBelowParent, StartsAtTheParentOfTheCurrentDirectory) {
  const std::pair<const char*, const char*> cases[] = {
      {"/work/cpu", "/work/general/"},
      {"/work", "/general/"},
      {"/", "/general/"},
  };
  for (const auto& [cwd, expected] : cases) {
    FakeFileSystem fs(cwd);
    fs.addDirectory(cwd);
    fs.addDirectory("/general");
    fs.addDirectory("/work/general");
    EXPECT_EQ(findGeneral(fs), expected) << cwd;
  }
}

TEST(FindFolderBelowParent, ComparesSiblingsBeforeListingChildren) {
  FakeFileSystem fs("/p/cwd");
  fs.addDirectory("/p/cwd/general");
  fs.addDirectory("/p/a/general");
  fs.addDirectory("/p/zz/General");
  // /p/a comes before /p/cwd in listing order, so its child is reached first.
  EXPECT_EQ(findGeneral(fs), "/p/a/general/");
}

TEST(FindFolderBelowParent, SiblingBeatsAFolderInsideTheCurrentDirectory) {
  FakeFileSystem fs("/p/cwd");
  fs.addDirectory("/p/cwd/general");
  fs.addDirectory("/p/zz/GENERAL");
  fs.addDirectory("/p/general");
  EXPECT_EQ(findGeneral(fs), "/p/general/");

  FakeFileSystem inside("/p/cwd");
  inside.addDirectory("/p/cwd/general");
  inside.addDirectory("/p/zz/deeper/general");
  EXPECT_EQ(findGeneral(inside), "/p/cwd/general/");
}

TEST(FindFolderBelowParent, TheCurrentDirectoryItselfMayBeTheFolder) {
  FakeFileSystem fs("/p/General");
  fs.addDirectory("/p/General/general");
  EXPECT_EQ(findGeneral(fs), "/p/General/");
}

TEST(FindFolderBelowParent, SearchesThreeLevelsAndNotFour) {
  FakeFileSystem fs("/p/cwd");
  fs.addDirectory("/p/cwd");
  fs.addDirectory("/p/a/b/c/general");
  EXPECT_EQ(findGeneral(fs), "");
  fs.addDirectory("/p/x/y/general");
  EXPECT_EQ(findGeneral(fs), "/p/x/y/general/");
}

TEST(FindFolderBelowParent, SkipsFilesAndUnreadableDirectories) {
  FakeFileSystem fs("/p/cwd");
  fs.addDirectory("/p/cwd");
  fs.addFile("/p/general");
  fs.addUnreadableDirectory("/p/a");
  fs.addDirectory("/p/a/general");
  EXPECT_EQ(findGeneral(fs), "");
  fs.addDirectory("/p/b/general");
  EXPECT_EQ(findGeneral(fs), "/p/b/general/");
}

TEST(ListFileStems, TakesTxtFilesWithoutRegardToCase) {
  FakeFileSystem fs("/w");
  for (const char* name : {"add.txt", "ADD.txt.bak", "Sub.Fast.txt", "add.old.txt", ".txt",
                           "Mul.TXT", "sqrt.txt~", "notes", "txt"}) {
    fs.addFile(std::string("/w/general/") + name);
  }
  fs.addDirectory("/w/general/x.txt");
  fs.addSpecialFile("/w/general/fifo.txt");  // a FIFO or a device is no operator either
  std::vector<std::string> names{"kept"};
  listFileStems(fs, "txt", "/w/general/", names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "txt", "mul", "sub", "add", "add"}));
  EXPECT_EQ(fs.currentDirectory(), "/w");

  std::vector<std::string> none;
  listFileStems(fs, "txt", "/w/missing/", none);
  EXPECT_TRUE(none.empty());
}

TEST(ScanGeneralizedOperators, PrintsTheListingAndFillsTheSet) {
  FakeFileSystem fs("/p/cwd");
  fs.addFile("/p/cwd/general/add.txt");
  fs.addFile("/p/cwd/general/add.old.txt");
  fs.addFile("/p/cwd/general/Sub.TXT");
  ReportBuilder store("prog");
  std::ostringstream console;
  scanGeneralizedOperators(store, fs, console);
  EXPECT_EQ(console.str(),
            "BEGIN OF GENERALS\nGENERAL: sub\nGENERAL: add\nGENERAL: add\nEND OF GENERALS\n");
  EXPECT_EQ(store.generalizedOperators, (std::set<std::string>{"add", "sub"}));
}

TEST(ScanGeneralizedOperators, UnreadableCurrentDirectorySearchesNothing) {
  FakeFileSystem fs("");
  fs.addFile("/general/add.txt");
  ReportBuilder store("prog");
  std::ostringstream console;
  scanGeneralizedOperators(store, fs, console);
  EXPECT_EQ(console.str(), "BEGIN OF GENERALS\nEND OF GENERALS\n");
  EXPECT_TRUE(store.generalizedOperators.empty());
}

TEST(ScanGeneralizedOperators, NoFolderGivesOnlyTheFrame) {
  FakeFileSystem fs("/p/cwd");
  fs.addFile("/p/cwd/add.txt");
  ReportBuilder store("prog");
  std::ostringstream console;
  scanGeneralizedOperators(store, fs, console);
  EXPECT_EQ(console.str(), "BEGIN OF GENERALS\nEND OF GENERALS\n");
  EXPECT_TRUE(store.generalizedOperators.empty());
}

class CheckGeneralizedOperatorsTest : public ::testing::Test {
 protected:
  CheckGeneralizedOperatorsTest() : store_("prog") { store_.generalizedOperators = {"add"}; }

  // A micro-operation calling `name`, with its access report filed in the store.
  MicroOperation& call(const std::string& operationName, const std::string& name) {
    auto access =
        std::make_unique<ElementAccess>(nullptr, nullptr, std::nullopt, std::nullopt, name);
    const ElementAccess* raw = access.get();
    auto operation = std::make_unique<MicroOperation>(
        operationName, std::make_unique<GeneralizedCallExpression>(std::move(access)));
    fileReport(*operation, {AccessEntry{raw, AccessKind::GeneralizedCall}});
    operations_.push_back(std::move(operation));
    return *operations_.back();
  }

  void fileReport(MicroOperation& operation, std::vector<AccessEntry> entries) {
    auto report = std::make_unique<AccessReport>();
    report->entries = std::move(entries);
    report->setElement(&operation);
    store_.reports.accessReports.push_back(std::move(report));
  }

  ReportBuilder store_;
  std::vector<std::unique_ptr<MicroOperation>> operations_;
};

TEST_F(CheckGeneralizedOperatorsTest, ReportsEachUnknownCallInOrder) {
  ElementDeclaration variable("a", 8, 1, ElementKind::Variable);
  ElementAccess read(&variable, nullptr, std::nullopt, std::nullopt, "a");
  call("y1", "add");
  MicroOperation& first = call("y2", "mul");
  call("y3", "add");
  fileReport(*operations_.front(), {AccessEntry{&read, AccessKind::Read}});
  MicroOperation& second = call("y4", "mul");

  std::ostringstream console;
  checkGeneralizedOperators(store_, console);
  EXPECT_EQ(console.str(),
            "GENERAL CHECK: add\nGENERAL CHECK: mul\nGENERAL CHECK: add\nGENERAL CHECK: mul\n");
  ASSERT_EQ(store_.unrecognizedGeneralizedOperators.size(), 2u);
  EXPECT_EQ(store_.unrecognizedGeneralizedOperators[0]->unrecognizedName, "mul");
  EXPECT_EQ(store_.unrecognizedGeneralizedOperators[0]->element(), &first);
  EXPECT_EQ(store_.unrecognizedGeneralizedOperators[1]->element(), &second);
  EXPECT_TRUE(store_.reports.portErrors.empty());
}

TEST_F(CheckGeneralizedOperatorsTest, AppliesThePortRuleToEveryEntry) {
  ElementDeclaration input("in0", 1, 1, ElementKind::InputPort);
  ElementDeclaration output("out0", 1, 1, ElementKind::OutputPort);
  ElementAccess writeInput(&input, nullptr, std::nullopt, std::nullopt, "in0");
  ElementAccess readOutput(&output, nullptr, std::nullopt, std::nullopt, "out0");
  ElementAccess readInput(&input, nullptr, std::nullopt, std::nullopt, "in0");
  MicroOperation& caller = call("y1", "mul");
  fileReport(caller, {AccessEntry{&writeInput, AccessKind::Write},
                      AccessEntry{&readInput, AccessKind::Read},
                      AccessEntry{&readOutput, AccessKind::Read}});

  std::ostringstream console;
  checkGeneralizedOperators(store_, console);
  EXPECT_EQ(console.str(), "GENERAL CHECK: mul\n");
  ASSERT_EQ(store_.reports.portErrors.size(), 2u);
  EXPECT_EQ(store_.reports.portErrors[0]->misuse->portName, "in0");
  EXPECT_EQ(store_.reports.portErrors[0]->misuse->isOutput, 0);
  EXPECT_EQ(store_.reports.portErrors[1]->misuse->portName, "out0");
  EXPECT_EQ(store_.reports.portErrors[1]->misuse->isOutput, 1);
  EXPECT_EQ(store_.reports.portErrors[1]->element(), &caller);
}

}  // namespace
}  // namespace vornix
