#include "specification/document_shape.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "support/xml_tree_shape.h"

namespace vornix {
namespace {

std::string nested(const std::string& open, const std::string& close, int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

// The text with the NUL bytes the walk expects after it.
std::vector<char> padded(const std::string& text) {
  std::vector<char> bytes(text.begin(), text.end());
  bytes.insert(bytes.end(), 1 + kShapeTextPadding, '\0');
  return bytes;
}

using vornix::testing::TreeShape;
using vornix::testing::treeShape;

TreeShape libraryShape(const std::vector<char>& text) {
  TiXmlDocument document;
  document.Parse(text.data());
  return treeShape(document);
}

constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

// Documents whose element structure is easy to misread: markup inside comments, CDATA,
// attribute values and unknown tags, end tags that do not match, UTF-8 sequences that swallow a
// "<", entities, declarations that switch the encoding, and errors part-way.
const std::vector<std::string> kTrickyDocuments = {
    "<a><b><c/></b></a>",
    "<a><!-- <b><c> --><d><e/></d></a>",
    "<a><![CDATA[ </a> <b><c> ]]><d><e></e></d></a>",
    "<a x='<b><c>' y=\"</a>\"><d/></a>",
    "<a><!DOCTYPE <b><c> ><d><e/></d></a>",
    "<a><?xml <b>?><c><d/></c></a>",
    "<?xml version='1.0'?><a>\xc3<b>\xc3</b><c><d/></c></a>",
    "<?xml encoding='latin-1'?><a>\xc3<b>\xc3</b><c><d/></c></a>",
    "\xef\xbb\xbf<a>\xe2<<b><c><d/></c></b></a>",
    "<?xml encoding='&#85;TF-8'?><a>\xf0<<<b><c/></b></a>",
    "<a>&#x41;<b>&amp;<c>&#66;</c></b></a>",
    "<a><b></a><c><d><e/></d></c>",
    "<a><b><c><d>",
    "<a>text<b>more<c>even more</c></b></a>",
    "<a><b/><b/><b><c><d/></c></b></a>",
    "<a><_b><\xc3\xa9><c/></\xc3\xa9></_b></a>",
    "<a><b x=1 y=2><c z=3/></b></a>",
    "<a><b x='1' x='2'><c><d/></c></b></a>",
    "<a><b x='1' y='2' z='3' w='4'><c p='1' q='2' r='3' s='4' t='5'/></b></a>",
    "<a>\n\t<b>\r\n<c>\r<d/></c></b></a>",
    "<a></a ><b><c></c  ></b>",
    "<a><b></b ><c></ c></a>",
    "<a><</a>",
    "<a><b x='1'/ ><c/></a>",
    "<a/><b><c><d/></c></b>",
    "  <!-- lead --> <a><b/></a> trailing text <c><d/></c>",
};

TEST(DocumentShape, DepthLimitAgreesWithTheLibraryParser) {
  for (const std::string& document : kTrickyDocuments) {
    SCOPED_TRACE(document);
    std::vector<char> text = padded(document);
    std::size_t depth = libraryShape(text).depth;
    EXPECT_FALSE(findShapeViolation(text.data(), {depth, kUnlimited, kUnlimited}));
    if (depth > 0) {
      EXPECT_TRUE(findShapeViolation(text.data(), {depth - 1, kUnlimited, kUnlimited}));
    }
  }
}

TEST(DocumentShape, AttributeLimitAgreesWithTheLibraryParser) {
  for (const std::string& document : kTrickyDocuments) {
    SCOPED_TRACE(document);
    std::vector<char> text = padded(document);
    std::size_t attributes = libraryShape(text).attributes;
    EXPECT_FALSE(findShapeViolation(text.data(), {kUnlimited, attributes, kUnlimited}));
    if (attributes > 0) {
      EXPECT_TRUE(findShapeViolation(text.data(), {kUnlimited, attributes - 1, kUnlimited}));
    }
  }
}

TEST(DocumentShape, ViolationsCarryTheLibraryRowAndColumn) {
  struct Case {
    std::string text;
    ShapeLimits limits;
    std::string description;
    int row, column;
  };
  const std::vector<Case> cases = {
      {nested("<u>", "</u>", 100000),
       {4096, 64, kUnlimited},
       "Elements nested more than 4096 levels deep.",
       1,
       4096 * 3 + 1},
      {"<a>\n\t<b>\n\t\t<c/></b></a>",
       {2, 64, kUnlimited},
       "Elements nested more than 2 levels deep.",
       3,
       9},
      {"<?xml?>\n<a>\xc3\xa9\xc3\xa9<b/></a>",
       {1, 64, kUnlimited},
       "Elements nested more than 1 levels deep.",
       2,
       6},
      {"<?xml encoding='x'?>\n<a>\xc3\xa9\xc3\xa9<b/></a>",
       {1, 64, kUnlimited},
       "Elements nested more than 1 levels deep.",
       2,
       8},
      {"<a\n  x='1' y='2'\n  z='3'/>",
       {8, 2, kUnlimited},
       "More than 2 attributes on one element.",
       3,
       3},
      // a 1, b 2, the text 2, c 3, the comment 2: 10 so far; the second c takes it past 10
      {"<a><b>text<c/><!-- -->\n<c/></b></a>",
       {8, 8, 10},
       "Elements nested deeply too often (the depths of all nodes add up to more than 10).",
       2,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::vector<char> text = padded(c.text);
    auto violation = findShapeViolation(text.data(), c.limits);
    ASSERT_TRUE(violation);
    EXPECT_EQ(violation->description, c.description);
    EXPECT_EQ(violation->row, c.row);
    EXPECT_EQ(violation->column, c.column);
  }
}

// Where the library stops at an error of its own first, the walk stays quiet, so that the
// library's report is the one given.
TEST(DocumentShape, LibraryErrorsBeforeTheLimitWin) {
  const std::string cases[] = {
      "<a><b></c>" + nested("<u>", "</u>", 5000),
      "<a><b x='1' x='2' " + std::string(200, ' ') + "/>",
      "<a/>text" + nested("<u>", "</u>", 5000),
      "<a><!-- never closed " + nested("<u>", "</u>", 5000),
  };
  for (const std::string& document : cases) {
    SCOPED_TRACE(document.substr(0, 40));
    std::vector<char> text = padded(document);
    EXPECT_FALSE(findShapeViolation(text.data(), {100, 1, 100}));
  }
}

}  // namespace
}  // namespace vornix
