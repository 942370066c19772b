/*
 * Checks appendJsonString by parsing what it wrote with nlohmann::json, so escaping is judged by
 * what a reader gets back, and then by the exact bytes for one control character.
 */
#include "lsp/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vornix {
namespace {

TEST(JsonText, WritesStringsThatJsonReadsBack) {
  // The explicit length 9 keeps the text after its NUL; the split literals keep \x82 from taking
  // the following a as another hex digit.
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"a \"quoted\" \\ path", "a \"quoted\" \\ path"},
      {"line\nnext\ttab\rcr", "line\nnext\ttab\rcr"},
      {std::string("nul\0bell\x07", 9), std::string("nul\0bell\x07", 9)},
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      // Invalid UTF-8: one replacement character per stretch the decoder would replace.
      {"token can not start with: '\xC3'", "token can not start with: '\xEF\xBF\xBD'"},
      {"\xE2\x82"
       "a\xFF",
       "\xEF\xBF\xBD\xEF\xBF\xBD"
       "a\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [text, read] : cases) {
    std::string out;
    appendJsonString(out, text);
    // With exceptions off, malformed output gives a discarded value, which fails the is_string()
    // check below.
    nlohmann::json parsed = nlohmann::json::parse(out, nullptr, false);
    ASSERT_TRUE(parsed.is_string()) << out;
    EXPECT_EQ(parsed.get<std::string>(), read) << out;
  }
  std::string out = "x";
  appendJsonString(out, "\x01");
  EXPECT_EQ(out, "x\"\\u0001\"");
}

}  // namespace
}  // namespace vornix
