/*
 * Checks that startTagSpan turns a reported line, column and tag name into the offsets of that
 * start tag, or into an empty span when the line has no such tag.
 */
#include "lsp/features/declaration_location.h"

#include <gtest/gtest.h>

#include <string>

namespace vornix {
namespace {

TEST(DeclarationLocation, FindsTheStartTagAtTheReportedColumn) {
  const std::string text =
      "<declarations>\n"
      "\t<variable name=\"a>b\" width=\"1\"/> <variable name=\"c\" width=\"2\"/>\n"
      "  <port name=\"p\"\n"
      "        width=\"1\" direction=\"in\"/>\n";
  struct Case {
    DeclarationSite site;
    std::string tag;
  };
  // Columns count from 1 and the tab fills four of them: the first tag starts at 5 and, with its
  // 32 characters and a blank, puts the second at 5 + 33 = 38.
  const Case cases[] = {
      {{2, 5, "variable", ""}, "<variable name=\"a>b\" width=\"1\"/>"},  // after a tab
      {{2, 38, "variable", ""}, "<variable name=\"c\" width=\"2\"/>"},
      {{2, 1, "variable", ""}, "<variable name=\"a>b\" width=\"1\"/>"},  // column off: first one
      {{3, 3, "port", ""}, "<port name=\"p\"\n        width=\"1\" direction=\"in\"/>"},
  };
  for (const Case& c : cases) {
    TextSpan span = startTagSpan(text, c.site);
    EXPECT_EQ(text.substr(span.begin, span.end - span.begin), c.tag) << c.site.column;
  }
  TextSpan stale = startTagSpan(text, {3, 3, "signal", ""});
  EXPECT_EQ(stale.begin, stale.end);
  EXPECT_EQ(startTagSpan(text, {40, 1, "port", ""}).end, 0u);
}

}  // namespace
}  // namespace vornix
