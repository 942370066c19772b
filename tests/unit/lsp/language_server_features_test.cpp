// Hover, definition, references, completion and the outline, driven through the whole loop.

#include "lsp/workspace/program_checker.h"
#include "server_fixture.h"

namespace vornix::testing {
namespace {

// Each test queues its messages on session_ first and handles them together in run(), so an answer
// can be read only after that call.
class FeaturesTest : public ServerFixture {
 protected:
  // Runs the requests against the fixture program and returns their results by id.
  std::vector<json> ask(const std::vector<std::pair<std::string, json>>& requests,
                        json capabilities = json::object()) {
    // The requests go out with ids from 1 because id 0 belongs to initialize, whose answer other
    // tests read with response(0). The document is opened first, so the server knows the text
    // before the first question.
    session_.initialize(capabilities).open(uri_, kProgram);
    for (std::size_t i = 0; i < requests.size(); ++i) {
      session_.request(static_cast<int>(i + 1), requests[i].first, requests[i].second);
    }
    session_.run();
    std::vector<json> results;
    for (std::size_t i = 0; i < requests.size(); ++i) {
      // Just the result member is kept, at the same index as its request. Tests that expect an
      // error, such as the refused renames, therefore read the whole answer from session_ instead
      // of using ask.
      results.push_back(session_.response(static_cast<int>(i + 1))["result"]);
    }
    return results;
  }

  // Definition, references and completion take the same document and position as hover, so their
  // tests build params here too. Line and character count from zero.
  static json hover(const std::string& uri, int line, int character) {
    return textPosition(uri, line, character);
  }
};

// A braced list of pairs that start with a string becomes a JSON object, while the inner
// {"markdown"} becomes an array of one string, which is the form contentFormat needs.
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
  // The range covers the whole word under the cursor with its end exclusive: asked at character 5,
  // it answers 4 to 7.
  EXPECT_EQ(results[0]["range"], rangeJson(5, 4, 5, 7));
  // Just the headline is compared. The count given to substr is the exact length of the expected
  // text, 44 here, so the two must change together.
  EXPECT_EQ(results[1]["contents"]["value"].get<std::string>().substr(0, 44),
            "port data_in: width 16, size 1, direction in");
  EXPECT_EQ(results[2]["contents"]["value"].get<std::string>().substr(0, 37),
            "parameter op of function alu: width 3");
  EXPECT_EQ(results[3]["contents"]["value"], "```\ny1: acc := acc + data_in\n```");
  EXPECT_EQ(results[4]["contents"]["value"],
            "generalized operator halt: " + tree_.path("proj/general/halt.txt"));
  // An undeclared operand still gets an answer that names the file searched, while an empty line
  // gives a null result.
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
  // A two-character operator is one token: the cursor at 8 gives the range 8 to 10.
  EXPECT_EQ(results[1]["range"], rangeJson(5, 8, 5, 10));
  EXPECT_EQ(results[2]["contents"]["value"].get<std::string>().substr(0, 20),
            "operator +: addition");
}

TEST_F(FeaturesTest, HoverFallsBackToPlainText) {
  // No capabilities are passed, so the client has not said that it renders markdown. The answer
  // has the same body text as the markdown hover of y1, but without the fence.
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
  // The range spans the whole XML element in cpu.spec: it starts at column 6, and the 33
  // characters of <variable name="acc" width="16"/> end at 39.
  EXPECT_EQ(results[1],
            json({{"uri", tree_.uri("proj/prog/cpu.spec")}, {"range", rangeJson(4, 6, 4, 39)}}));
  // A generalized operator is defined by a file of its own, so the target is an empty range at the
  // start of that file.
  EXPECT_EQ(results[2],
            json({{"uri", tree_.uri("proj/general/halt.txt")}, {"range", rangeJson(0, 0, 0, 0)}}));
  EXPECT_EQ(results[3], nullptr);
}

TEST_F(FeaturesTest, ReferencesListEveryUseInTextOrder) {
  // References can be asked from a listing or from the definition. Both cursors here mean y3, so
  // the two answers may differ just by the definition itself.
  json withDeclaration = hover(uri_, 2, 5);
  withDeclaration["context"] = {{"includeDeclaration", true}};
  json withoutDeclaration = hover(uri_, 7, 0);
  withoutDeclaration["context"] = {{"includeDeclaration", false}};
  // The request for acc carries no context at all, and it must still be answered.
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
  // The answer is an object with an items array. The labels keep the server's order, so the
  // comparisons below check order as well as content.
  auto labels = [](const json& list) {
    std::vector<std::string> found;
    for (const json& item : list["items"]) found.push_back(item["label"]);
    return found;
  };
  // The declared names come from different kinds of declaration: the hover test shows acc as a
  // variable, data_in as an input port and op as a function parameter.
  const std::vector<std::string> declared = {"acc", "data_in", "op", "zf"};
  EXPECT_EQ(labels(results[0]), (std::vector<std::string>{"y1", "y2", "y3", "y4"}));
  EXPECT_EQ(results[0]["items"][0]["detail"], "acc := acc + data_in");
  // A bare name may be a generalized operator or the start of an assignment, so halt is offered
  // ahead of the declared names. After ":=" and in a condition an operator does not fit, and the
  // names stand alone.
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
  // The client sends an empty diagnostics list, so the server has to find the problems in the
  // range itself. The unknown-operator diagnostic in the first fix shows that it does.
  auto range = [&](int line, int from, int to) {
    return json{{"textDocument", {{"uri", uri_}}},
                {"range", rangeJson(line, from, line, to)},
                {"context", {{"diagnostics", json::array()}}}};
  };
  session_.initialize(json::object()).open(uri_, program);
  session_.request(1, "textDocument/codeAction", range(4, 4, 7));
  // An empty range is a bare cursor. Character 5 lies inside accc, which spans 4 to 8, and that is
  // enough to select its finding.
  session_.request(2, "textDocument/codeAction", range(5, 5, 5));
  session_.request(3, "textDocument/codeAction", range(8, 0, 6));
  session_.run();
  // The order of the fixes matters here: replacing the name comes before creating the file.
  const json operatorFixes = session_.response(1)["result"];
  ASSERT_EQ(operatorFixes.size(), 2u) << operatorFixes;
  EXPECT_EQ(operatorFixes[0]["title"], "Replace with 'halt'");
  EXPECT_EQ(operatorFixes[0]["kind"], "quickfix");
  EXPECT_EQ(operatorFixes[0]["diagnostics"][0]["code"], "unknown-operator");
  EXPECT_EQ(operatorFixes[0]["edit"]["changes"][uri_],
            json::array({{{"range", rangeJson(4, 4, 4, 7)}, {"newText", "halt"}}}));
  // Creating a file needs documentChanges, since the changes map can hold only text edits. A
  // client that reads just changes would not see this part.
  EXPECT_EQ(operatorFixes[1]["edit"]["documentChanges"][0]["kind"], "create");
  EXPECT_EQ(operatorFixes[1]["edit"]["documentChanges"][0]["uri"],
            tree_.uri("proj/general/hlt.txt"));
  // accc stands where an operand belongs, so no operator file is offered and replacing the name is
  // the single fix.
  const json nameFixes = session_.response(2)["result"];
  ASSERT_EQ(nameFixes.size(), 1u) << nameFixes;
  EXPECT_EQ(nameFixes[0]["edit"]["changes"][uri_][0]["newText"], "acc");
  // A range with nothing to fix answers an empty array, not null.
  EXPECT_EQ(session_.response(3)["result"], json::array());
}

TEST_F(FeaturesTest, TheOutlineIsATreeOfBlocksAndElements) {
  json params = {{"textDocument", {{"uri", uri_}}}};
  // The tree form is given because the client announces hierarchicalDocumentSymbolSupport; the
  // next test leaves it out and gets a flat list.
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
  // The range covers the whole operation, 24 characters, while selectionRange covers just the
  // name, characters 0 to 2. The protocol requires the second to lie within the first.
  EXPECT_EQ(y1["range"], rangeJson(5, 0, 5, 24));
  EXPECT_EQ(y1["selectionRange"], rangeJson(5, 0, 5, 2));
  EXPECT_EQ(blocks[2]["children"][1]["name"], "x2");
}

TEST_F(FeaturesTest, TheOutlineIsAFlatListForClientsWithoutTrees) {
  auto flat = ask({{"textDocument/documentSymbol", {{"textDocument", {{"uri", uri_}}}}}});
  // The flat list holds 3 blocks, 2 instructions, 4 operations and 2 conditions, 11 entries in
  // all. Each block stands before its elements, so index 1 is Y1.
  ASSERT_EQ(flat[0].size(), 3u + 2u + 4u + 2u);
  EXPECT_EQ(flat[0][1]["name"], "Y1");
  EXPECT_EQ(flat[0][1]["containerName"], "Micro Instructions");
  EXPECT_EQ(flat[0][1]["location"]["range"], rangeJson(1, 0, 1, 10));
}

// The position may be on a listing or on the definition of the element to rename.
json renameParams(const std::string& uri, int line, int character, const std::string& newName) {
  json params = textPosition(uri, line, character);
  params["newName"] = newName;
  return params;
}

TEST_F(FeaturesTest, RenameChangesEveryListingAndDefinition) {
  // The new names y7, Y10 and x5 are free in the fixture program and keep the letter of their
  // kind, so none of these renames is refused.
  auto results = ask({{"textDocument/rename", renameParams(uri_, 2, 8, "y7")},   // y3 in Y2
                      {"textDocument/rename", renameParams(uri_, 1, 0, "Y10")},  // Y1
                      {"textDocument/rename", renameParams(uri_, 12, 0, "x5")},  // x2
                      {"textDocument/prepareRename", textPosition(uri_, 7, 1)},  // y3 defined
                      {"textDocument/prepareRename", textPosition(uri_, 5, 5)}}  // acc
  );
  auto edit = [](int line, int begin, int end, const char* text) {
    return json({{"range", rangeJson(line, begin, line, end)}, {"newText", text}});
  };
  // The cursor is on the second listing of y3, but the edits cover both listings and the
  // definition, in text order. Changing fewer would leave the instruction pointing at a missing
  // operation.
  EXPECT_EQ(results[0]["changes"][uri_],
            json({edit(2, 5, 7, "y7"), edit(2, 8, 10, "y7"), edit(7, 0, 2, "y7")}));
  EXPECT_EQ(results[1]["changes"][uri_], json({edit(1, 0, 2, "Y10")}));
  EXPECT_EQ(results[2]["changes"][uri_], json({edit(12, 0, 2, "x5")}));
  // prepareRename gives the range to edit and its current text. For an operand such as acc it
  // answers null, which tells the client that no rename can start there.
  EXPECT_EQ(results[3], json({{"range", rangeJson(7, 0, 7, 2)}, {"placeholder", "y3"}}));
  EXPECT_EQ(results[4], nullptr);
}

TEST_F(FeaturesTest, RenameRefusesNamesOfAnotherFormOrInUse) {
  // Each row pairs a request with words its error message must contain. The letter's case is part
  // of the form: y3 cannot become Y4, although no instruction has that name. The number must
  // follow the letter and end the name, so both "y" and "y3a" fail.
  const std::pair<json, const char*> cases[] = {
      {renameParams(uri_, 7, 0, "y1"), "already names"},   // y3 to a defined operation
      {renameParams(uri_, 7, 0, "Y4"), "y and a number"},  // the form of an instruction
      {renameParams(uri_, 7, 0, "y"), "y and a number"},
      {renameParams(uri_, 7, 0, "y3a"), "y and a number"},
      {renameParams(uri_, 1, 0, "Y2"), "already names"},
      {renameParams(uri_, 11, 0, "X2"), "x and a number"},
      {renameParams(uri_, 11, 0, "x2"), "already names"},
      {renameParams(uri_, 5, 5, "y9"), "no element name"},  // an operand
  };
  session_.initialize().open(uri_, kProgram);
  int id = 1;
  for (const auto& [params, _] : cases) session_.request(id++, "textDocument/rename", params);
  session_.run();
  // The ids restart at 1 so that the second loop matches each row with the answer to the request
  // sent for it.
  id = 1;
  for (const auto& [params, words] : cases) {
    json answer = session_.response(id++);
    ASSERT_TRUE(answer.contains("error")) << params.dump();
    // This is the protocol's RequestFailed code: the request is well formed, but the rename cannot
    // be carried out.
    EXPECT_EQ(answer["error"]["code"], -32803);
    EXPECT_NE(answer["error"]["message"].get<std::string>().find(words), std::string::npos)
        << answer.dump();
  }
}

TEST_F(FeaturesTest, FoldsTheThreeBlocks) {
  auto results = ask({{"textDocument/foldingRange", {{"textDocument", {{"uri", uri_}}}}}});
  auto fold = [](int start, int end) {
    return json({{"startLine", start}, {"endLine", end}, {"kind", "region"}});
  };
  EXPECT_EQ(results[0], json({fold(0, 2), fold(4, 8), fold(10, 12)}));
}

TEST_F(FeaturesTest, WorkspaceSymbolsMatchNamesOfOpenDocumentsIgnoringCase) {
  const std::string other = tree_.uri("proj/prog/other.txt");
  session_.initialize()
      .open(uri_, kProgram)
      .open(other,
            "Micro Instructions:\nY2 = y12\n\nMicro Operations:\ny12: acc := 1\n\n"
            "Logical Conditions: File Draw\n")
      .request(1, "workspace/symbol", {{"query", "Y1"}})
      .request(2, "workspace/symbol", {{"query", "x"}});
  session_.run();
  std::vector<std::string> found;
  const json symbols = session_.response(1)["result"];
  for (const json& symbol : symbols) {
    found.push_back(symbol["name"].get<std::string>() + "@" +
                    symbol["location"]["uri"].get<std::string>());
  }
  // The query Y1 finds names that contain it in either case, so y12 matches as well. Y2 and y2 do
  // not, although their documents are searched.
  std::vector<std::string> expected = {"Y1@" + uri_, "y1@" + uri_, "y12@" + other};
  // Both lists are sorted because the order of symbols across documents is not what this test
  // checks.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
  // The two matches are x1 and x2 of the fixture program; the other document has no conditions
  // under its header.
  EXPECT_EQ(session_.response(2)["result"].size(), 2u);
}

TEST_F(FeaturesTest, FormattingEditsTheLinesThatChangeAndNothingOfARefusedProgram) {
  const std::string loose = tree_.uri("proj/prog/loose.txt");
  const std::string broken = tree_.uri("proj/prog/broken.txt");
  session_.initialize()
      .open(loose,
            "Micro Instructions:\nY1 = y1\n\nMicro Operations:\ny1:acc:=acc+1\ny2: acc := 1\n"
            "y3:  acc  :=  2\n\nLogical Conditions: File Draw\n")
      .open(broken, "Micro Instructions:\nY1 = y1\n\nMicro Operations:\ny1 acc:=1\n")
      .request(1, "textDocument/formatting", {{"textDocument", {{"uri", loose}}}})
      .request(2, "textDocument/rangeFormatting",
               {{"textDocument", {{"uri", loose}}}, {"range", rangeJson(6, 2, 6, 4)}})
      .request(3, "textDocument/formatting", {{"textDocument", {{"uri", broken}}}});
  session_.run();
  EXPECT_EQ(session_.response(1)["result"],
            json({{{"range", rangeJson(4, 0, 4, 13)}, {"newText", "y1: acc := acc + 1"}},
                  {{"range", rangeJson(6, 0, 6, 15)}, {"newText", "y3: acc := 2"}}}));
  EXPECT_EQ(session_.response(2)["result"],
            json({{{"range", rangeJson(6, 0, 6, 15)}, {"newText", "y3: acc := 2"}}}));
  EXPECT_EQ(session_.response(3)["result"], json::array());
}

// The tokens as absolute "line:character+length type" from the protocol's relative encoding.
std::vector<std::string> decodedTokens(const json& result, const json& legend) {
  std::vector<std::string> tokens;
  const json& data = result["data"];
  int line = 0;
  int character = 0;
  // A token is five integers: line delta, start delta, length, type and modifiers. The modifiers
  // are not decoded. The bound stops before an incomplete group, and an empty array yields no
  // tokens.
  for (std::size_t i = 0; i + 4 < data.size(); i += 5) {
    const int deltaLine = data[i].get<int>();
    character = deltaLine == 0 ? character + data[i + 1].get<int>() : data[i + 1].get<int>();
    line += deltaLine;
    tokens.push_back(std::to_string(line) + ":" + std::to_string(character) + "+" +
                     data[i + 2].dump() + " " + legend[data[i + 3].get<int>()].get<std::string>());
  }
  return tokens;
}

TEST_F(FeaturesTest, SemanticTokensMarkHeadersElementsAndOperandsInTheNegotiatedEncoding) {
  for (const char* encoding : {"utf-16", "utf-8"}) {
    // The encoding is settled once, in initialize, so each one needs a session of its own rather
    // than the fixture's session_.
    ProtocolSession session(fs_);
    session.initialize({{"general", {{"positionEncodings", {encoding}}}}})
        .open(uri_, kProgram)
        .request(1, "textDocument/semanticTokens/full", {{"textDocument", {{"uri", uri_}}}});
    session.run();
    const json legend = session.response(
        0)["result"]["capabilities"]["semanticTokensProvider"]["legend"]["tokenTypes"];
    const std::vector<std::string> tokens = decodedTokens(session.response(1)["result"], legend);
    // é is no token (the scanner refuses it); Carry after it shows the encoding.
    const bool utf8 = std::string(encoding) == "utf-8";
    EXPECT_EQ(
        tokens,
        (std::vector<std::string>{
            "0:0+19 keyword",    "1:0+2 event",       "1:5+2 function",
            "1:8+2 function",    "2:0+2 event",       "2:5+2 function",
            "2:8+2 function",    "4:0+17 keyword",    "5:0+2 function",
            "5:4+3 variable",    "5:11+3 variable",   "5:17+7 variable",
            "6:0+2 function",    "6:4+4 macro",       "7:0+2 function",
            "7:4+5 variable",    "8:0+2 function",    utf8 ? "8:10+5 variable" : "8:9+5 variable",
            "10:0+29 keyword",   "11:0+2 enumMember", "11:4+2 variable",
            "12:0+2 enumMember", "12:4+2 variable"}));
  }
}

TEST_F(FeaturesTest, InlayHintsGiveTheAccessWidthsOfWidthFindingsOrOfEveryOperand) {
  const std::string program =
      "Micro Instructions:\nY1 = y1 y2\n\nMicro Operations:\ny1: acc := zf\n"
      "y2: acc := data_in\n\nLogical Conditions: File Draw\n";
  auto hint = [](int line, int character, const char* label) {
    // A hint sits directly after its operand, at the exclusive end: acc spans 4 to 7, so its hint
    // is at 7. Kind 1 is the protocol's type hint.
    return json(
        {{"position", {{"line", line}, {"character", character}}}, {"label", label}, {"kind", 1}});
  };
  auto hints = [&](const json& range) {
    return json({{"textDocument", {{"uri", uri_}}}, {"range", range}});
  };
  const json whole = rangeJson(0, 0, 8, 0);
  // The session is given this object's address, so the checker is declared first and is destroyed
  // last.
  ProgramChecker checker;  // the widths come from the checker's store
  ProtocolSession session(fs_, &checker);
  session.initialize()
      .open(uri_, program)
      .request(1, "textDocument/inlayHint", hints(whole))
      .notify("workspace/didChangeConfiguration",
              {{"settings", {{"vornix", {{"inlayHints", {{"allOperands", true}}}}}}}})
      .request(2, "textDocument/inlayHint", hints(whole))
      .request(3, "textDocument/inlayHint", hints(rangeJson(5, 0, 5, 8)));
  session.run();
  EXPECT_EQ(session.response(1)["result"], json({hint(4, 7, ":16"), hint(4, 13, ":1")}));
  EXPECT_EQ(session.response(2)["result"],
            json({hint(4, 7, ":16"), hint(4, 13, ":1"), hint(5, 7, ":16"), hint(5, 18, ":16")}));
  EXPECT_EQ(session.response(3)["result"], json({hint(5, 7, ":16")}));
}

}  // namespace
}  // namespace vornix::testing
