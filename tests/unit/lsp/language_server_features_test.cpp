// Hover, definition, references, completion and the outline, driven through the whole loop.

#include "server_fixture.h"

namespace vornix::testing {
namespace {

class FeaturesTest : public ServerFixture {
 protected:
  // Runs the requests against the fixture program and returns their results by id.
  std::vector<json> ask(const std::vector<std::pair<std::string, json>>& requests,
                        json capabilities = json::object()) {
    session_.initialize(capabilities).open(uri_, kProgram);
    for (std::size_t i = 0; i < requests.size(); ++i) {
      session_.request(static_cast<int>(i + 1), requests[i].first, requests[i].second);
    }
    session_.run();
    std::vector<json> results;
    for (std::size_t i = 0; i < requests.size(); ++i) {
      results.push_back(session_.response(static_cast<int>(i + 1))["result"]);
    }
    return results;
  }

  static json hover(const std::string& uri, int line, int character) {
    return textPosition(uri, line, character);
  }
};

const json kMarkdown = {{"textDocument", {{"hover", {{"contentFormat", {"markdown"}}}}}}};

TEST_F(FeaturesTest, HoverShowsDeclarationsBodiesAndOperatorFiles) {
  auto results = ask({{"textDocument/hover", hover(uri_, 5, 5)},   // acc
                      {"textDocument/hover", hover(uri_, 5, 18)},  // data_in
                      {"textDocument/hover", hover(uri_, 12, 5)},  // op
                      {"textDocument/hover", hover(uri_, 1, 6)},   // y1 in Y1's list
                      {"textDocument/hover", hover(uri_, 6, 6)},   // halt
                      {"textDocument/hover", hover(uri_, 7, 5)},   // carry
                      {"textDocument/hover", hover(uri_, 3, 0)}},  // an empty line
                     kMarkdown);
  EXPECT_EQ(results[0]["contents"]["kind"], "markdown");
  EXPECT_EQ(results[0]["contents"]["value"],
            "variable acc: width 16, size 1\n```xml\n<variable name=\"acc\" width=\"16\"/>\n```\n"
            "cpu.spec, line 5");
  EXPECT_EQ(results[0]["range"], rangeJson(5, 4, 5, 7));
  EXPECT_EQ(results[1]["contents"]["value"].get<std::string>().substr(0, 44),
            "port data_in: width 16, size 1, direction in");
  EXPECT_EQ(results[2]["contents"]["value"].get<std::string>().substr(0, 37),
            "parameter op of function alu: width 3");
  EXPECT_EQ(results[3]["contents"]["value"], "```\ny1: acc := acc + data_in\n```");
  EXPECT_EQ(results[4]["contents"]["value"],
            "generalized operator halt: " + tree_.path("proj/general/halt.txt"));
  EXPECT_EQ(results[5]["contents"]["value"], "carry is not declared in cpu.spec");
  EXPECT_EQ(results[6], nullptr);
}

TEST_F(FeaturesTest, HoverExplainsConstantsAndOperators) {
  auto results = ask({{"textDocument/hover", hover(uri_, 7, 13)},    // 1 in y3: carry := 1
                      {"textDocument/hover", hover(uri_, 5, 8)},     // :=
                      {"textDocument/hover", hover(uri_, 5, 15)}});  // +
  EXPECT_EQ(results[0]["contents"]["value"].get<std::string>().substr(0, 30),
            "decimal constant 1: width 1, a");
  EXPECT_EQ(results[0]["range"], rangeJson(7, 13, 7, 14));
  EXPECT_EQ(results[1]["contents"]["value"].get<std::string>().substr(0, 23),
            "operator :=: assignment");
  EXPECT_EQ(results[1]["range"], rangeJson(5, 8, 5, 10));
  EXPECT_EQ(results[2]["contents"]["value"].get<std::string>().substr(0, 20),
            "operator +: addition");
}

TEST_F(FeaturesTest, HoverFallsBackToPlainText) {
  auto results = ask({{"textDocument/hover", hover(uri_, 1, 6)}});
  EXPECT_EQ(results[0]["contents"],
            json({{"kind", "plaintext"}, {"value", "y1: acc := acc + data_in"}}));
}

TEST_F(FeaturesTest, DefinitionGoesToTheOperationTheDeclarationOrTheOperatorFile) {
  auto results = ask({{"textDocument/definition", hover(uri_, 2, 9)},    // y3 in Y2's list
                      {"textDocument/definition", hover(uri_, 5, 12)},   // acc
                      {"textDocument/definition", hover(uri_, 6, 4)},    // halt
                      {"textDocument/definition", hover(uri_, 7, 5)}});  // carry: undeclared
  EXPECT_EQ(results[0], json({{"uri", uri_}, {"range", rangeJson(7, 0, 7, 2)}}));
  EXPECT_EQ(results[1],
            json({{"uri", tree_.uri("proj/prog/cpu.spec")}, {"range", rangeJson(4, 6, 4, 39)}}));
  EXPECT_EQ(results[2],
            json({{"uri", tree_.uri("proj/general/halt.txt")}, {"range", rangeJson(0, 0, 0, 0)}}));
  EXPECT_EQ(results[3], nullptr);
}

TEST_F(FeaturesTest, ReferencesListEveryUseInTextOrder) {
  json withDeclaration = hover(uri_, 2, 5);
  withDeclaration["context"] = {{"includeDeclaration", true}};
  json withoutDeclaration = hover(uri_, 7, 0);
  withoutDeclaration["context"] = {{"includeDeclaration", false}};
  auto results = ask({{"textDocument/references", hover(uri_, 5, 12)},    // acc
                      {"textDocument/references", withDeclaration},       // y3 in a list
                      {"textDocument/references", withoutDeclaration}});  // y3 where defined
  auto location = [this](int line, int begin, int end) {
    return json({{"uri", uri_}, {"range", rangeJson(line, begin, line, end)}});
  };
  EXPECT_EQ(results[0], json({location(5, 4, 7), location(5, 11, 14)}));
  EXPECT_EQ(results[1], json({location(2, 5, 7), location(2, 8, 10), location(7, 0, 2)}));
  EXPECT_EQ(results[2], json({location(2, 5, 7), location(2, 8, 10)}));
}

TEST_F(FeaturesTest, CompletionOffersWhatFitsThePlace) {
  auto results = ask({{"textDocument/completion", hover(uri_, 1, 5)},    // after "Y1 = "
                      {"textDocument/completion", hover(uri_, 6, 6)},    // a bare name
                      {"textDocument/completion", hover(uri_, 5, 11)},   // after ":="
                      {"textDocument/completion", hover(uri_, 11, 4)},   // a condition
                      {"textDocument/completion", hover(uri_, 0, 5)}});  // the header
  auto labels = [](const json& list) {
    std::vector<std::string> found;
    for (const json& item : list["items"]) found.push_back(item["label"]);
    return found;
  };
  const std::vector<std::string> declared = {"acc", "data_in", "op", "zf"};
  EXPECT_EQ(labels(results[0]), (std::vector<std::string>{"y1", "y2", "y3", "y4"}));
  EXPECT_EQ(results[0]["items"][0]["detail"], "acc := acc + data_in");
  std::vector<std::string> bare = {"halt"};
  bare.insert(bare.end(), declared.begin(), declared.end());
  EXPECT_EQ(labels(results[1]), bare);
  EXPECT_EQ(labels(results[2]), declared);
  EXPECT_EQ(results[2]["items"][1]["detail"], "input port, width 16");
  EXPECT_EQ(labels(results[3]), declared);
  EXPECT_TRUE(labels(results[4]).empty());
}

// A name close to a declared one gets a quick fix that writes the declared name; an unknown
// operator also gets one that creates its file in the general folder that was found.
TEST_F(FeaturesTest, QuickFixesReplaceTheNameOrCreateTheOperatorFile) {
  const std::string program =
      "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1: hlt\ny2: accc := data_in\n\n"
      "Logical Conditions: File Draw\nx1: zf\n";
  auto range = [&](int line, int from, int to) {
    return json{{"textDocument", {{"uri", uri_}}},
                {"range", rangeJson(line, from, line, to)},
                {"context", {{"diagnostics", json::array()}}}};
  };
  session_.initialize(json::object()).open(uri_, program);
  session_.request(1, "textDocument/codeAction", range(4, 4, 7));
  session_.request(2, "textDocument/codeAction", range(5, 5, 5));
  session_.request(3, "textDocument/codeAction", range(8, 0, 6));
  session_.run();
  const json operatorFixes = session_.response(1)["result"];
  ASSERT_EQ(operatorFixes.size(), 2u) << operatorFixes;
  EXPECT_EQ(operatorFixes[0]["title"], "Replace with 'halt'");
  EXPECT_EQ(operatorFixes[0]["kind"], "quickfix");
  EXPECT_EQ(operatorFixes[0]["diagnostics"][0]["code"], "unknown-operator");
  EXPECT_EQ(operatorFixes[0]["edit"]["changes"][uri_],
            json::array({{{"range", rangeJson(4, 4, 4, 7)}, {"newText", "halt"}}}));
  EXPECT_EQ(operatorFixes[1]["edit"]["documentChanges"][0]["kind"], "create");
  EXPECT_EQ(operatorFixes[1]["edit"]["documentChanges"][0]["uri"],
            tree_.uri("proj/general/hlt.txt"));
  const json nameFixes = session_.response(2)["result"];
  ASSERT_EQ(nameFixes.size(), 1u) << nameFixes;
  EXPECT_EQ(nameFixes[0]["edit"]["changes"][uri_][0]["newText"], "acc");
  EXPECT_EQ(session_.response(3)["result"], json::array());
}

TEST_F(FeaturesTest, TheOutlineIsATreeOfBlocksAndElements) {
  json params = {{"textDocument", {{"uri", uri_}}}};
  auto tree =
      ask({{"textDocument/documentSymbol", params}},
          {{"textDocument", {{"documentSymbol", {{"hierarchicalDocumentSymbolSupport", true}}}}}});
  const json& blocks = tree[0];
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0]["name"], "Micro Instructions");
  EXPECT_EQ(blocks[0]["range"], rangeJson(0, 0, 2, 10));
  EXPECT_EQ(blocks[1]["children"].size(), 4u);
  const json& y1 = blocks[1]["children"][0];
  EXPECT_EQ(y1["name"], "y1");
  EXPECT_EQ(y1["detail"], "acc := acc + data_in");
  EXPECT_EQ(y1["range"], rangeJson(5, 0, 5, 24));
  EXPECT_EQ(y1["selectionRange"], rangeJson(5, 0, 5, 2));
  EXPECT_EQ(blocks[2]["children"][1]["name"], "x2");
}

TEST_F(FeaturesTest, TheOutlineIsAFlatListForClientsWithoutTrees) {
  auto flat = ask({{"textDocument/documentSymbol", {{"textDocument", {{"uri", uri_}}}}}});
  ASSERT_EQ(flat[0].size(), 3u + 2u + 4u + 2u);
  EXPECT_EQ(flat[0][1]["name"], "Y1");
  EXPECT_EQ(flat[0][1]["containerName"], "Micro Instructions");
  EXPECT_EQ(flat[0][1]["location"]["range"], rangeJson(1, 0, 1, 10));
}

}  // namespace
}  // namespace vornix::testing
