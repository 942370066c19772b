/*
 * Turns file URIs into local paths and paths into URIs, and checks that the two directions agree.
 * Where no local path can be given, as for another host or scheme, the reading side returns
 * nullopt.
 */
#include "lsp/workspace/uri.h"

#include <gtest/gtest.h>

namespace vornix {
namespace {

TEST(Uri, ReadsTheLocalPathOfFileUris) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"file:///home/u/prog.txt", "/home/u/prog.txt"},
      {"file:///home/u/my%20prog%2Btest.txt", "/home/u/my prog+test.txt"},
      {"FILE:///a", "/a"},
      {"file://localhost/a/b", "/a/b"},
      {"file:///a%e2%82%acb",
       "/a\xE2\x82\xAC"
       "b"},
      {"file:///a%zz", "/a%zz"},
      {"file:///a?query#part", "/a"},
      {"file://server/share/a", std::nullopt},
      {"untitled:Untitled-1", std::nullopt},
      {"file:///a%00b", std::nullopt},
      {"file:", std::nullopt},
  };
  for (const auto& [uri, path] : cases) EXPECT_EQ(pathFromUri(uri), path) << uri;
}

TEST(Uri, WritesPathsThatReadBackUnchanged) {
  EXPECT_EQ(uriFromPath("/w/my prog.txt"), "file:///w/my%20prog.txt");
  // The "%41" here is literal text: unless the writer escapes its percent sign, it reads back as
  // "A".
  for (const char* path : {"/a/b_c-d.e~f", "/a b/%41/\xC3\xA9/#?", "/"}) {
    EXPECT_EQ(pathFromUri(uriFromPath(path)), path) << path;
  }
}

}  // namespace
}  // namespace vornix
