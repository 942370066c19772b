#include "report/json_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <string>

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

std::string written(std::string_view text) {
  std::string out;
  JsonWriter writer(out, 0);
  writer.value(text);
  return out;
}

std::string dumped(const std::string& text) {
  return Json(text).dump(2, ' ', false, Json::error_handler_t::replace);
}

// The writer must escape and repair strings byte for byte as the JSON library does, since
// reports mix the two.
TEST(JsonWriter, StringsMatchTheLibraryOnEdgeCases) {
  const std::string cases[] = {
      "",
      "plain",
      std::string("\0\x01\x1f\x7f \"\\/\b\f\n\r\t", 14),
      "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",  // well-formed 2, 3 and 4 byte sequences
      "\x80 \xBF \xC0\xAF \xC1\xBF \xF5\x80",  // bad lead bytes, overlong forms
      "\xE0\x80\x80 \xED\xA0\x80 \xF0\x80 \xF4\x90\x80\x80",  // overlong, surrogate, too big
      "\xE2\x82 x \xE2\x82",                                  // cut short mid-text and at the end
      "\xF0\x9F\x98",                                         // cut short at the very end
      "\xC3\xC3\xA9",                                         // a lead byte breaking a sequence
      std::string(253, 'a'),  // plain texts around the size written whole at once
      std::string(254, 'a'),
      std::string(255, 'a'),
      std::string(253, 'a') + "\"",
  };
  for (const std::string& text : cases) EXPECT_EQ(written(text), dumped(text)) << dumped(text);
}

TEST(JsonWriter, RandomBytesMatchTheLibrary) {
  std::mt19937 random(15);
  std::uniform_int_distribution<int> length(0, 12);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 20000; ++round) {
    std::string text(static_cast<std::size_t>(length(random)), ' ');
    for (char& c : text) c = static_cast<char>(byte(random));
    ASSERT_EQ(written(text), dumped(text));
  }
}

TEST(JsonWriter, LayoutMatchesTheLibraryIndentedDump) {
  Json expected = Json::parse(R"({"a": 1, "b": [], "c": {}, "d": [true, null, -3, {"e": "f"}],
                                  "g": {"h": [[]], "i": false}})");
  std::string out;
  JsonWriter writer(out, 0);
  writer.beginObject();
  writer.member("a", 1);
  writer.key("b");
  writer.beginArray();
  writer.endArray();
  writer.key("c");
  writer.beginObject();
  writer.endObject();
  writer.key("d");
  writer.beginArray();
  writer.value(true);
  writer.null();
  writer.value(-3);
  writer.beginObject();
  writer.member("e", "f");
  writer.endObject();
  writer.endArray();
  writer.key("g");
  writer.beginObject();
  writer.key("h");
  writer.beginArray();
  writer.beginArray();
  writer.endArray();
  writer.endArray();
  writer.member("i", false);
  writer.endObject();
  writer.endObject();
  EXPECT_EQ(out, expected.dump(2));
}

// A key's line is written whole while it fits the writer's buffer on the stack, and piece by
// piece past it: long keys, and lines indented deeper than the buffer holds.
TEST(JsonWriter, LongKeysAndDeepLinesMatchTheLibrary) {
  for (const int start : {0, 100}) {
    Json expected = Json::object();
    Json* level = &expected;
    std::string out;
    JsonWriter writer(out, start);
    writer.beginObject();
    for (std::size_t depth = 0; depth < 40; ++depth) {
      const std::string name(depth % 7 == 0 ? 250 - depth : 1 + depth % 5, 'k');
      (*level)[name + "v"] = depth;
      writer.member(name + "v", depth);
      level = &((*level)[name] = Json::object());
      writer.key(name);
      writer.beginObject();
    }
    for (std::size_t depth = 0; depth <= 40; ++depth) writer.endObject();
    std::string indented;
    for (const char c : expected.dump(2)) {
      indented += c;
      if (c == '\n') indented.append(static_cast<std::size_t>(start) * 2, ' ');
    }
    EXPECT_EQ(out, indented) << start;
  }
}

TEST(JsonWriter, StartDepthIndentsEveryLineButTheFirst) {
  std::string out;
  JsonWriter writer(out, 2);
  writer.beginObject();
  writer.member("k", std::uint64_t{18446744073709551615u});
  writer.endObject();
  EXPECT_EQ(out, "{\n      \"k\": 18446744073709551615\n    }");
}

}  // namespace
}  // namespace vornix
