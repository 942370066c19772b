#include "specification/declaration_sites.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(DeclarationSites, RecordsWhereEachDeclarationStandsByLowerCasedName) {
  auto sites = findDeclarationSites(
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

// Rows count as the loader's parse counts them: CR LF and a lone CR each end one line.
TEST(DeclarationSites, RowsCountCrLfAndLoneCrAsOneLineEndEach) {
  auto sites = findDeclarationSites(
      "<external_specifications>\r\n <functional_spesifications>\r  <declarations>\r\n"
      "   <port name=\"irq\" width=\"1\" direction=\"in\"/>\r\n"
      "  </declarations>\n </functional_spesifications>\n</external_specifications>\n");
  ASSERT_EQ(sites.count("irq"), 1u);
  EXPECT_EQ(sites["irq"].row, 4);
  EXPECT_EQ(sites["irq"].column, 4);
}

TEST(DeclarationSites, IsEmptyForBytesThatAreNoDocument) {
  EXPECT_TRUE(findDeclarationSites("").empty());
  EXPECT_TRUE(findDeclarationSites("<a><b>").empty());
}

}  // namespace
}  // namespace vornix
