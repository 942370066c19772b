// Differential test of the re-check of an edit: after every edit of a random sequence, what the
// server publishes for the edited document, and its hovers and definitions, equal those of a
// document opened with the same text and checked whole.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "lsp/workspace/check_environment.h"
#include "lsp/workspace/program_checker.h"
#include "protocol_session.h"

namespace vornix::testing {
namespace {

// The sanitizer build runs each check some seventy times slower, so it runs a few edits of
// each program; the normal build runs them all.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kGeneratedEdits = 30;
constexpr std::size_t kGeneratedPartial = 1;
constexpr int kNameEdits = 20;
constexpr std::size_t kNamePartial = 1;
constexpr int kFixtureEdits = 30;
constexpr bool kFixtureEditsReachAPartialCheck = false;  // too few edits to be sure of one
#else
constexpr int kGeneratedEdits = 200;
constexpr std::size_t kGeneratedPartial = 20;
constexpr int kNameEdits = 200;
constexpr std::size_t kNamePartial = 80;
constexpr int kFixtureEdits = 120;
constexpr bool kFixtureEditsReachAPartialCheck = true;
#endif

// The real checker, noting every text it is given: a text that is no document's whole text is
// the partial program of a re-check.
class RecordingChecker : public DocumentChecker {
 public:
  DocumentAnalysis analyze(const std::string& path, std::string_view text,
                           const CheckEnvironment& environment) override {
    texts.emplace_back(text);
    return checker_.analyze(path, text, environment);
  }
  std::vector<std::string> texts;

 private:
  ProgramChecker checker_;
};

constexpr char kGeneratedSpecification[] = R"(<?xml version="1.0"?>
<external_specifications>
  <functional_spesifications>
    <declarations>
      <variable name="a" width="8"/>
      <variable name="b" width="16"/>
      <variable name="c" width="16"/>
      <signal name="f" width="1"/>
      <port name="pin" width="16" direction="in"/>
      <port name="pout" width="16" direction="out"/>
    </declarations>
  </functional_spesifications>
</external_specifications>
)";

// A program of every kind of line: instructions that list defined, undefined and repeated
// operations, bodies of every form (with undeclared names, width mismatches, port misuse, bit
// ranges past a width, generalized calls known and unknown, none), duplicates, unused operations
// and conditions, some two on a line.
std::string generatedProgram(std::mt19937& random) {
  const std::vector<std::string> operands = {
      "a", "b", "c", "f", "pin", "pout", "q", "b(3)", "a(9)", "c(0-3)", "c(2-20)", "1", "x\"F\""};
  const std::vector<std::string> targets = {"a",    "b", "c",    "f",      "pin",
                                            "pout", "q", "b(3)", "c(2-20)"};
  const std::vector<std::string> operators = {"+", "-", "^", "&&", "||"};
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  std::string text = "Micro Instructions:\n";
  for (int instruction = 1; instruction <= 14; ++instruction) {
    text += "Y" + std::to_string(instruction) + " =";
    for (int listed = number(1, 4); listed > 0; --listed)
      text += " y" + std::to_string(number(1, 24));
    text += "\n";
  }
  text += "\nMicro Operations:\n";
  for (int operation = 1; operation <= 22; ++operation) {
    const int name = number(1, 10) == 1 ? number(1, operation) : operation;  // a few duplicates
    text += "y" + std::to_string(name) + ": ";
    switch (number(0, 5)) {
      case 0:
        text += std::vector<std::string>{"halt", "nope", ""}[number(0, 2)];  // "" has no body
        break;
      case 1:
        text +=
            pick(targets) + " := " + pick(operands) + " " + pick(operators) + " " + pick(operands);
        break;
      case 2:
        text += pick(targets) + " := !" + pick(operands);
        break;
      default:
        text += pick(targets) + " := " + pick(operands);
        break;
    }
    text += "\n";
  }
  text += "\nLogical Conditions: File Draw\n";
  for (int condition = 1; condition <= 8; ++condition) {
    text += "x" + std::to_string(condition) + ": " + pick(targets) + " = " + pick(operands);
    text += condition % 3 == 0 ? " " : "\n";
  }
  return text;
}

// One random edit of one line, as the editor sends it: mostly typing or deleting inside a body,
// sometimes a name, a line end or a whole line.
struct Edit {
  int line = 0;
  int begin = 0;
  int endLine = 0;
  int end = 0;
  std::string text;
};

// A name written as the scanner reads element names: x, y or Y and digits.
struct NameToken {
  int line = 0;
  int begin = 0;
  int end = 0;
  bool listed = false;  // in a micro-instruction's list
};

std::vector<NameToken> nameTokens(const std::string& text) {
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  std::vector<NameToken> tokens;
  int line = 0;
  std::size_t lineStart = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n') {
      ++line;
      lineStart = at + 1;
      continue;
    }
    const char c = text[at];
    if ((c != 'x' && c != 'y' && c != 'Y') || (at > lineStart && word(text[at - 1]))) continue;
    std::size_t end = at + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == at + 1 || (end < text.size() && word(text[end]))) continue;
    tokens.push_back({line, static_cast<int>(at - lineStart), static_cast<int>(end - lineStart),
                      c == 'y' && text[lineStart] == 'Y'});
    at = end - 1;
  }
  return tokens;
}

// An edit of one name, an element's own or one a micro-instruction lists, to another number, or
// one name more or less in a list: names become duplicates, undefined or unused and stop being
// so.
Edit nameEdit(const std::string& text, std::mt19937& random) {
  const std::vector<NameToken> tokens = nameTokens(text);
  auto number = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  if (tokens.empty()) return {};
  const NameToken& name = tokens[number(0, static_cast<int>(tokens.size()) - 1)];
  Edit edit{name.line, name.begin + 1, name.line, name.end, std::to_string(number(1, 26))};
  if (!name.listed) return edit;
  switch (number(0, 3)) {
    case 0:  // one more listed after it
      edit.begin = edit.end = name.end;
      edit.text = " y" + edit.text;
      break;
    case 1:  // taken out of the list, with the blank before it
      edit.begin = name.begin - 1;
      edit.text.clear();
      break;
    default:
      break;
  }
  return edit;
}

Edit randomEdit(const std::string& text, std::mt19937& random) {
  if (std::uniform_int_distribution<int>(0, 4)(random) == 0) return nameEdit(text, random);
  // What one types into a name or a constant, mostly; now and then a token or a line end that
  // breaks the line or the block.
  static const std::vector<std::string> typed = {"q", "a", "b", "c", "f", "1", "3", "0", "y", " "};
  static const std::vector<std::string> breaking = {
      "+", "-", "(", ")", ":", "=", ":=", "!", "x\"F\"", "(0-2)", "Y", "pin", "&&", "halt", "\n"};
  std::vector<std::size_t> starts = {0};
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\n') starts.push_back(at + 1);
  }
  auto number = [&](std::size_t low, std::size_t high) {
    return std::uniform_int_distribution<std::size_t>(low, high)(random);
  };
  Edit edit;
  const std::size_t line = number(0, starts.size() - 1);
  const std::size_t lineEnd = line + 1 < starts.size() ? starts[line + 1] - 1 : text.size();
  const std::size_t length = lineEnd - starts[line];
  edit.line = edit.endLine = static_cast<int>(line);
  edit.begin = static_cast<int>(number(0, length));
  edit.end = edit.begin;
  switch (number(0, 9)) {
    case 0:
    case 1:
    case 2:
      edit.end = static_cast<int>(std::min(length, edit.begin + number(1, 3)));
      break;
    case 3:  // a whole line of elsewhere in its place, now and then
      if (number(0, 3) != 0) break;
      edit.begin = 0;
      edit.end = static_cast<int>(length);
      {
        const std::size_t other = number(0, starts.size() - 1);
        const std::size_t otherEnd =
            other + 1 < starts.size() ? starts[other + 1] - 1 : text.size();
        edit.text = text.substr(starts[other], otherEnd - starts[other]);
      }
      return edit;
    default:
      break;
  }
  const std::vector<std::string>& pool = number(0, 3) == 0 ? breaking : typed;
  edit.text = pool[number(0, pool.size() - 1)];
  return edit;
}

std::size_t offsetOf(const std::string& text, int line, int character) {
  std::size_t start = 0;
  for (int at = 0; at < line; ++at) start = text.find('\n', start) + 1;
  return start + static_cast<std::size_t>(character);
}

// Applies the edit to the text; returns the edit that takes it back.
Edit apply(std::string& text, const Edit& edit) {
  const std::size_t begin = offsetOf(text, edit.line, edit.begin);
  const std::size_t end = offsetOf(text, edit.endLine, edit.end);
  Edit undo{edit.line, edit.begin, edit.line, edit.begin, text.substr(begin, end - begin)};
  for (char c : edit.text) {
    if (c == '\n') {
      ++undo.endLine;
      undo.end = 0;
    } else {
      ++undo.end;
    }
  }
  text.replace(begin, end - begin, edit.text);
  return undo;
}

// The JSON of a message with one document's URI written as another's.
std::string asUri(const json& value, const std::string& from, const std::string& to) {
  std::string text = value.dump();
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
  return text;
}

class ElementRecheckTest : public ::testing::Test {
 protected:
  // Runs `edits` random edits on `program` (in proj/prog beside its specification) and checks
  // every publication and answer against the fresh check's; returns how many edits were
  // re-checked in part.
  std::size_t runEdits(std::string program, int edits, unsigned seed,
                       Edit (*nextEdit)(const std::string&, std::mt19937&) = randomEdit) {
    const std::string edited = tree_.uri("proj/prog/prog.txt");
    const std::string fresh = tree_.uri("proj/prog/fresh.txt");
    std::mt19937 random(seed);
    RecordingChecker checker;
    ProtocolSession session(fs_, &checker);
    session.initialize().open(edited, program, 0);
    std::set<std::string> wholeTexts = {program};
    int id = 1000;                           // past the ids of initialize (0) and shutdown (999)
    std::vector<std::pair<int, int>> pairs;  // the ids of each position's two requests
    std::vector<Edit> undo;
    for (int version = 1; version <= edits; ++version) {
      // Half the steps take the last edit back, as typing and deleting do, and never more than
      // three stay: the program wanders off and comes back, through broken and whole states.
      const bool takeBack =
          undo.size() >= 3 || (!undo.empty() && std::bernoulli_distribution(0.5)(random));
      const Edit edit = takeBack ? undo.back() : nextEdit(program, random);
      if (takeBack) undo.pop_back();
      Edit back = apply(program, edit);
      if (!takeBack) undo.push_back(std::move(back));
      wholeTexts.insert(program);
      session.change(edited, version, rangeJson(edit.line, edit.begin, edit.endLine, edit.end),
                     edit.text);
      session.open(fresh, program, version);
      auto ask = [&](const char* method, const std::function<json(const std::string&)>& params) {
        session.request(id, method, params(edited));
        session.request(id + 1, method, params(fresh));
        pairs.emplace_back(id, id + 1);
        id += 2;
      };
      for (int probe = 0; probe < 3; ++probe) {
        const Edit place = randomEdit(program, random);
        for (const char* method :
             {"textDocument/hover", "textDocument/definition", "textDocument/references"}) {
          ask(method, [&](const std::string& uri) {
            json params = textPosition(uri, place.line, place.begin);
            params["context"] = {{"includeDeclaration", true}};
            return params;
          });
        }
      }
      // What the whole index and the findings show.
      const json whole = rangeJson(0, 0, 1000, 0);
      for (const char* method : {"textDocument/documentSymbol", "textDocument/semanticTokens/full",
                                 "textDocument/foldingRange"}) {
        ask(method, [&](const std::string& uri) { return json{{"textDocument", {{"uri", uri}}}}; });
      }
      for (const char* method : {"textDocument/inlayHint", "textDocument/codeAction"}) {
        ask(method, [&](const std::string& uri) {
          return json{{"textDocument", {{"uri", uri}}},
                      {"range", whole},
                      {"context", {{"diagnostics", json::array()}}}};
        });
      }
    }
    session.shutdownAndExit();
    EXPECT_EQ(session.run(), 0) << session.log();

    std::map<std::pair<std::string, int>, json> published;
    std::map<int, json> answers;
    for (const json& message : session.messages()) {
      if (!message.contains("method") && message["id"].is_number())
        answers[message["id"]] = message;
      if (message.value("method", "") != "textDocument/publishDiagnostics") continue;
      const json& params = message["params"];
      published[{params["uri"], params["version"]}] = params["diagnostics"];
    }
    for (int version = 1; version <= edits; ++version) {
      EXPECT_EQ(asUri(published[{edited, version}], edited, fresh),
                asUri(published[{fresh, version}], edited, fresh))
          << "after edit " << version;
    }
    for (const auto& [mine, theirs] : pairs) {
      EXPECT_TRUE(answers[mine].contains("result")) << answers[mine];
      EXPECT_EQ(asUri(answers[mine]["result"], edited, fresh),
                asUri(answers[theirs]["result"], edited, fresh));
    }
    std::size_t partial = 0;
    for (const std::string& text : checker.texts) partial += wholeTexts.count(text) == 0;
    return partial;
  }

  // The machine of the generated programs, with unused micro-operations reported.
  void writeGeneratedMachine() {
    tree_.write("proj/prog/cpu.spec", kGeneratedSpecification);
    tree_.write("proj/general/halt.txt", "halt\n");
    tree_.write("proj/vornix.toml",
                "specification = \"prog/cpu.spec\"\ngeneral = \"general\"\n"
                "[rules]\nunused-operation = \"warning\"\n");
  }

  void writeMachine(const std::string& folder) {
    const std::filesystem::path from = std::string(VORNIX_E2E_DIR) + "/" + folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(from)) {
      if (!entry.is_regular_file() || entry.path().filename() == "prog.txt") continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::stringstream text;
      text << file.rdbuf();
      const std::string relative = std::filesystem::relative(entry.path(), from).string();
      tree_.write((relative.rfind("general", 0) == 0 ? "proj/" : "proj/prog/") + relative,
                  text.str());
    }
  }

  static std::string programOf(const std::string& folder) {
    std::ifstream file(std::string(VORNIX_E2E_DIR) + "/" + folder + "/prog.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  TemporaryTree tree_;
  RealFileSystem fs_;
};

TEST_F(ElementRecheckTest, RandomEditsOfGeneratedProgramsPublishWhatAWholeCheckDoes) {
  writeGeneratedMachine();
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Many edits stay inside one body or condition line of a program without syntax errors.
    EXPECT_GT(runEdits(generatedProgram(random), kGeneratedEdits, seed), kGeneratedPartial);
  }
}

// Each edit renames an element or a listed name, or lists one more or one less: all but those
// that rename a micro-operation from or to a name defined twice (and those that break a list)
// are re-checked in part.
TEST_F(ElementRecheckTest, RandomEditsOfNamesAndListsPublishWhatAWholeCheckDoes) {
  writeGeneratedMachine();
  for (unsigned seed = 4; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    EXPECT_GT(runEdits(generatedProgram(random), kNameEdits, seed, nameEdit), kNamePartial);
  }
}

// The fixtures' programs, each with its own machine.
TEST_F(ElementRecheckTest, RandomEditsOfFixtureProgramsPublishWhatAWholeCheckDoes) {
  // every-rule keeps a syntax error, so each of its edits is checked whole.
  const std::pair<const char*, bool> fixtures[] = {{"trees/every-rule", false},
                                                   {"trees/authoring", true},
                                                   {"trees/example/cpu", true},
                                                   {"cases/chk-race-rules/tree", true},
                                                   {"cases/chk-port-rules/tree", true}};
  for (const auto& [folder, inPart] : fixtures) {
    SCOPED_TRACE(folder);
    writeMachine(folder);
    const std::size_t partial = runEdits(programOf(folder), kFixtureEdits, 7);
    if (kFixtureEditsReachAPartialCheck || !inPart) {
      EXPECT_EQ(partial > 0, inPart);
    }
    std::filesystem::remove_all(tree_.path("proj"));
  }
}

}  // namespace
}  // namespace vornix::testing
