#include "specification/declaration_sites.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace vornix {
namespace {

class DeclarationSitesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornix-sites-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string write(const std::string& text) {
    std::string path = folder_ + "/cpu.spec";
    std::ofstream(path) << text;
    return path;
  }

  std::string folder_;
};

TEST_F(DeclarationSitesTest, RecordsWhereEachDeclarationStandsByLowerCasedName) {
  std::string path = write(
      "<external_specifications>\n"
      " <functional_spesifications>\n"
      "  <declarations>\n"
      "   <port name=\"Irq\" width=\"1\" direction=\"in\"/>\n"
      "   <variable name=\" acc  x\" width=\"16\"/>\n"
      "\t<signal name=\"zf\" width=\"1\"/>\n"
      "   <signal width=\"1\"/>\n"
      "  </declarations>\n"
      "  <functions><func name=\"ALU\"><param name=\"acc\" width=\"3\"/></func></functions>\n"
      " </functional_spesifications>\n"
      "</external_specifications>\n");
  auto sites = findDeclarationSites(path);
  ASSERT_EQ(sites.size(), 3u);
  EXPECT_EQ(sites["irq"].row, 4);
  EXPECT_EQ(sites["irq"].column, 4);
  EXPECT_EQ(sites["irq"].element, "port");
  EXPECT_EQ(sites["zf"].row, 6);
  EXPECT_EQ(sites["zf"].column, 5);  // TinyXML moves a tab to the next multiple of four
  // The parameter replaces the variable of the same name, as in the declaration table.
  EXPECT_EQ(sites["acc"].element, "param");
  EXPECT_EQ(sites["acc"].function, "alu");
  EXPECT_EQ(sites["acc"].row, 9);
}

TEST_F(DeclarationSitesTest, IsEmptyForAFileThatCannotBeRead) {
  EXPECT_TRUE(findDeclarationSites(folder_ + "/missing.spec").empty());
  EXPECT_TRUE(findDeclarationSites(write("<a><b>")).empty());
}

}  // namespace
}  // namespace vornix
