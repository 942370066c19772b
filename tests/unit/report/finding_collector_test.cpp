/*
 * Checks small programs against a fixed set of declarations and compares the findings collected
 * from the resulting store with other views of the same store. The fixture's check() runs the
 * checker, and collectFindings or a FindingCollector then turns the records into findings, which
 * describe() flattens to text. The other views are the log, the rule table's examples, the tally
 * and places taken without making findings, a collector on four threads, and the program index.
 * They have to agree, so a change to a rule or its message usually touches several of these tests.
 */
#include "report/finding_collector.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/check_program.h"
#include "report/compiler_style.h"
#include "report/log_writer.h"
#include "report/program_index.h"
#include "specification/declaration_table.h"
#include "specification/element_declaration.h"
#include "specification/general_library.h"

namespace vornix {
namespace {

// Every rule, CR LF line ends and a tab before an operand.
const std::string kProgram =
    "Micro Instructions:\r\n"
    "Y1 = y1 y2\r\n"
    "Y2 = y3 y4\r\n"
    "\r\n"
    "Micro Operations:\r\n"
    "y1: acc := tmp\r\n"
    "y2: tmp := acc\r\n"
    "y3:\tcarry := 1\r\n"
    "y4: irq := acc(0)\r\n"
    "y5: reset\r\n"
    "y6: acc := tmp + 1\r\n"
    "y7: pc := pc + tmp\r\n"
    "y8: ir := := 1\r\n"
    "y9: halt\r\n"
    "\r\n"
    "Logical Conditions: File Draw\r\n"
    "x1: data_out = 0\r\n"
    "x2: zf & 1\r\n";

// Holds the declarations, the library and the console stream that check() passes to the checker.
// As members they outlive every result made within a test.
class FindingsTest : public ::testing::Test {
 protected:
  // The widths are chosen to clash: acc has 16 bits, tmp 8 and pc 12, so assignments and sums
  // between them give width findings. "halt" is known both as an operator and as a name, while
  // "reset" is left out so that it can be reported.
  FindingsTest() {
    declare("acc", 16, ElementKind::Variable);
    declare("tmp", 8, ElementKind::Variable);
    declare("pc", 12, ElementKind::Variable);
    declare("ir", 16, ElementKind::Variable);
    declare("zf", 1, ElementKind::Signal);
    declare("irq", 1, ElementKind::InputPort);
    declare("data_out", 16, ElementKind::OutputPort);
    library_.operators = {"halt"};
    library_.names = {"halt"};
  }

  void declare(const char* name, int width, ElementKind kind) {
    declarations_.addDeclaration(std::make_unique<ElementDeclaration>(name, width, 1, kind));
  }

  // Can be called several times in one test: the declarations and the library are reused, and
  // console_ gathers the output of all the calls.
  CheckResult check(const std::string& text) {
    return checkProgram(ProgramSource::fromText(text), declarations_, library_, console_);
  }

  DeclarationTable declarations_;
  GeneralLibrary library_;
  std::ostringstream console_;
};

// Writes line:column-endLine:endColumn, counted from 1 with the end column one past the last
// character: "acc" at the start of "y1: acc := tmp" after the label is 5 to 8.
std::string describe(const SourceRange& range) {
  return std::to_string(range.line) + ":" + std::to_string(range.column) + "-" +
         std::to_string(range.endLine) + ":" + std::to_string(range.endColumn);
}

std::string describe(const Finding& finding) {
  // An empty element still gets the blanks on both sides, which is why the syntax errors are
  // expected with two blanks after "error".
  std::string text = std::string(ruleId(finding.rule)) + " " +
                     std::string(severityName(finding.severity)) + " " + finding.element + " " +
                     describe(finding.range) + " " + finding.message;
  for (const RelatedLocation& related : finding.related) {
    text += " | " + describe(related.range) + " " + related.message;
  }
  return text;
}

TEST_F(FindingsTest, EveryRuleWithItsLocation) {
  CheckResult result = check(kProgram);
  std::vector<std::string> findings;
  for (const Finding& finding : collectFindings(*result.store, "prog.txt")) {
    EXPECT_EQ(finding.file, "prog.txt");
    findings.push_back(describe(finding));
  }
  // The list fixes the order as well as the content. Y1 runs y1 and y2, which read and write acc
  // and tmp crosswise, so it gives two races, both placed at y2 in its line. The constant in the
  // sum of y6 is a warning, the one compared in x1 an error. The tab in y3 counts as one column,
  // so "carry" starts at 5. y8 appears through its syntax error alone and is not listed as unused.
  EXPECT_EQ(findings, (std::vector<std::string>{
                          "syntax error  13:11-13:13 parse error",
                          "syntax error  18:8-18:9 token can not start with: '&'",
                          "unrecognized-name error y3 8:5-8:10 unrecognized name 'carry'",
                          "width error y1 6:5-6:8 different access width of 'acc' (16) and "
                          "'tmp' (8)",
                          "width error y2 7:5-7:8 different access width of 'tmp' (8) and "
                          "'acc' (16)",
                          "width-constant warning y6 11:12-11:15 different access width of "
                          "'tmp' (8) and '1' (1)",
                          "width error y7 12:11-12:13 different access width of 'pc' (12) and "
                          "'tmp' (8)",
                          "width error x1 17:5-17:13 different access width of 'data_out' (16) "
                          "and '0' (1)",
                          "port-direction error y4 9:5-9:8 input port 'irq' is used as target",
                          "port-direction error x1 17:5-17:13 output port 'data_out' is used as "
                          "source",
                          "race error Y1 2:9-2:11 race condition for 'acc' in Micro Operations: "
                          "y1 y2 | 6:1-6:3 micro-operation y1 is defined here | 7:1-7:3 "
                          "micro-operation y2 is defined here",
                          "race error Y1 2:9-2:11 race condition for 'tmp' in Micro Operations: "
                          "y1 y2 | 6:1-6:3 micro-operation y1 is defined here | 7:1-7:3 "
                          "micro-operation y2 is defined here",
                          "unknown-operator error y5 10:5-10:10 unrecognized generalized "
                          "operator 'reset'",
                          "unused-operation warning y5 10:1-10:3 micro-operation 'y5' is not "
                          "listed by any micro-instruction",
                          "unused-operation warning y6 11:1-11:3 micro-operation 'y6' is not "
                          "listed by any micro-instruction",
                          "unused-operation warning y7 12:1-12:3 micro-operation 'y7' is not "
                          "listed by any micro-instruction",
                          "unused-operation warning y9 14:1-14:3 micro-operation 'y9' is not "
                          "listed by any micro-instruction",
                      }))
      << console_.str();
}

// The rules that only the findings outputs report.
bool inTheLog(Rule rule) {
  // True for every rule but these four. A new rule that the log does not write has to be added
  // here, or the comparison with the log fails.
  return rule != Rule::UndefinedOperation && rule != Rule::DuplicateDefinition &&
         rule != Rule::BitOutsideWidth && rule != Rule::UnusedOperation;
}

// (rule, element, message) of every log line, names and operators once per element listed.
std::set<std::tuple<std::string, std::string, std::string>> logLines(const std::string& log) {
  // A set, so lines that repeat the same rule, element and message count once; the findings are
  // gathered in the same way before the comparison.
  std::set<std::tuple<std::string, std::string, std::string>> lines;
  std::istringstream in(log);
  std::string section;
  for (std::string line; std::getline(in, line);) {
    // A line ending in a colon starts a section, and an empty line ends the current one.
    if (line.empty() || line.back() == ':') {
      section = line;
      continue;
    }
    const std::size_t colon = line.find(" : ");
    if (colon == std::string::npos) continue;
    std::string element = line.substr(0, colon);
    std::string rest = line.substr(colon + 3);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    // These two sections are turned round: the name comes first and the elements that use it
    // follow. A line "carry : y3 y4" becomes one entry for y3 and one for y4, both with the
    // message "unrecognized name 'carry'".
    if (section == "Unrecognized Names:" || section == "Unrecognized generalized operators:") {
      const bool names = section == "Unrecognized Names:";
      std::istringstream owners(rest);
      for (std::string owner; owners >> owner;) {
        lines.insert({names ? "unrecognized-name" : "unknown-operator", owner,
                      (names ? "unrecognized name '" : "unrecognized generalized operator '") +
                          element + "'"});
      }
      continue;
    }
    // Any other section counts as races, so a new kind of section in the log needs its own case
    // here.
    std::string rule = section == "Range access errors:"  ? "width"
                       : section == "Port access errors:" ? "port-direction"
                                                          : "race";
    // Warnings share a section with the width errors and differ by this prefix of 10 characters,
    // which is cut off so that the element is the bare name.
    if (element.rfind("(warning) ", 0) == 0) {
      element.erase(0, 10);
      rule = "width-constant";
    }
    lines.insert({rule, element, rest});
  }
  return lines;
}

TEST_F(FindingsTest, MatchTheLogLineForLine) {
  // The second program uses the undeclared q twice in one operation, to compare both sides when a
  // name repeats within an element.
  for (const std::string& text : {kProgram, std::string("Micro Instructions:\nY1 = y1\n\n"
                                                        "Micro Operations:\ny1: q := q + 1\n\n"
                                                        "Logical Conditions: File Draw\n")}) {
    CheckResult result = check(text);
    std::ostringstream log;
    writeLogHeader(*result.store, log);
    writeReport(*result.store, log);
    std::set<std::tuple<std::string, std::string, std::string>> found;
    for (const Finding& finding : collectFindings(*result.store, "prog.txt")) {
      // logLines makes no entries for syntax errors, so they are left out here too.
      if (finding.rule == Rule::Syntax || !inTheLog(finding.rule)) continue;
      found.insert({std::string(ruleId(finding.rule)), finding.element, finding.message});
    }
    EXPECT_EQ(found, logLines(log.str())) << log.str();
  }
}

// The fixture declares what examples/cpu/cpu.spec declares of the names the examples use, and
// "reset" is no operator of it.
TEST_F(FindingsTest, EveryRuleExampleGivesItsFinding) {
  for (const RuleRow& row : ruleTable()) {
    if (row.subject != RuleSubject::Program) continue;  // specification_findings_test.cpp
    CheckResult result = check(std::string(row.example));
    std::vector<Finding> ofRule;
    for (Finding& finding : collectFindings(*result.store, "prog.txt")) {
      // The findings belong to the temporary vector of this loop, so they can be moved out of it.
      if (finding.rule == row.rule) ofRule.push_back(std::move(finding));
    }
    ASSERT_FALSE(ofRule.empty()) << row.id;
    // An example may break its rule more than once; the table gives the text of the first finding.
    ofRule.resize(1);
    std::ostringstream text;
    writeCompilerStyle(text, ofRule, {}, TextStyle{});
    // Notes follow on lines of their own, so the text is cut after the first line feed, which is
    // kept because exampleFinding ends with one. If there were none, npos + 1 wraps to 0 and the
    // line is empty.
    const std::string line = text.str().substr(0, text.str().find('\n') + 1);
    EXPECT_EQ(line, row.exampleFinding) << row.id;
  }
}

// The counts a quiet run prints come from the record tables, and the places the compiler-style
// text sorts by from the records, without a finding made: they must be those of the findings
// made one by one, for every rule (the example of each, and a program with width errors of both
// levels, races and a syntax error).
TEST_F(FindingsTest, TallyAndPlacesAreThoseOfTheMadeFindings) {
  std::vector<std::string> programs{kProgram};
  for (const RuleRow& row : ruleTable()) {
    if (row.subject == RuleSubject::Program) programs.emplace_back(row.example);
  }
  for (const std::string& text : programs) {
    CheckResult result = check(text);
    const FindingCollector collector(*result.store, "prog.txt");
    RuleTally told;
    collector.tally(told);
    RuleTally made;
    // One object is filled again for each ordinal, so anything make() left over from the finding
    // before would show up in the comparisons.
    Finding finding;
    Finding scratch;
    for (std::size_t ordinal = 0; ordinal < collector.size(); ++ordinal) {
      collector.make(ordinal, finding);
      made.add(finding.rule, finding.afterSyntaxError, finding.baseline);
      // placeAt gets an object of its own, so that it cannot change the finding it is compared
      // with.
      const FindingPlace place = collector.placeAt(ordinal, scratch);
      EXPECT_EQ(place.file, finding.file);
      EXPECT_EQ(place.line, finding.range.line) << describe(finding);
      EXPECT_EQ(place.column, finding.range.column) << describe(finding);
    }
    // Goes through the rules by number, so a rule without findings is compared too, and one
    // counted on a single side fails.
    for (std::size_t index = 0; index < kRuleCount; ++index) {
      const auto rule = static_cast<Rule>(index);
      EXPECT_EQ(told.count(rule, false, BaselineState::None),
                made.count(rule, false, BaselineState::None))
          << ruleId(rule) << " in\n"
          << text;
    }
  }
}

// The definition and bit range checks cut each block into ranges checked at once: on one
// thread and on several they find every finding once, in the same order, across the ranges'
// boundaries. Each instruction lists its own operation, every third one an undefined name too.
TEST_F(FindingsTest, DefinitionChecksFindTheSameOnAnyNumberOfThreads) {
  constexpr int kCount = 20000;
  constexpr int kUnused = 50;
  std::string text = "Micro Instructions:\n";
  for (int i = 0; i < kCount; ++i) {
    // For i = 0, 7919 and 15838 the label is Y0, which gives two repeated definitions. The extra
    // names start at y1000000, far above the last defined operation, y20049, so they stay
    // undefined.
    text += "Y" + std::to_string(i % 7919 == 0 ? 0 : i) + " = y" + std::to_string(i) +
            (i % 3 == 0 ? " y" + std::to_string(1000000 + i) : "") + "\n";
  }
  text += "\nMicro Operations:\n";
  std::size_t bits = 0;
  // The last 50 operations, y20000 to y20049, are listed by no instruction and make up the unused
  // ones.
  for (int i = 0; i < kCount + kUnused; ++i) {
    // tmp has 8 bits, so bit 20 lies outside it. The count is kept while the text is built, and it
    // has to equal the findings of that rule.
    const bool outside = i % 53 == 0;
    bits += outside ? 1 : 0;
    text += "y" + std::to_string(i) + (outside ? ": acc := tmp(20)\n" : ": acc := tmp\n");
  }
  // Defines y0, y2500 and so on up to y17500 a second time: eight repeats, without a bit number,
  // so that the count of outside bits does not change.
  for (int i = 0; i < kCount; i += 2500) text += "y" + std::to_string(i) + ": acc := tmp\n";
  text += "\nLogical Conditions: File Draw\n";
  for (int i = 0; i < kCount; ++i) {
    // Seven values of i, from 0 to 18006, are multiples of 3001 and take the label x1, which i = 1
    // has as well. That makes eight definitions and thus seven repeats.
    text += "x" + std::to_string(i % 3001 == 0 ? 1 : i) + ": zf = 1\n";
  }
  CheckResult result = check(text);
  const FindingCollector one(*result.store, "prog.txt");
  const FindingCollector four(*result.store, "prog.txt", 4);
  RuleTally tally;
  one.tally(tally);
  auto count = [&](Rule rule) { return tally.count(rule, false, BaselineState::None); };
  // Rounds up, because i = 0 counts as well: the multiples of 3 below 20000 are 6667.
  EXPECT_EQ(count(Rule::UndefinedOperation), std::size_t{(kCount + 2) / 3});
  EXPECT_EQ(count(Rule::UnusedOperation), std::size_t{kUnused});
  // The repeats of instructions, operations and conditions, in this order.
  EXPECT_EQ(count(Rule::DuplicateDefinition), std::size_t{2 + 8 + 7});
  EXPECT_EQ(count(Rule::BitOutsideWidth), bits);
  // The loop below asks both collectors for the same ordinals, so the sizes have to agree first.
  ASSERT_EQ(one.size(), four.size());
  Finding fromOne;
  Finding fromFour;
  for (std::size_t ordinal = 0; ordinal < one.size(); ++ordinal) {
    one.make(ordinal, fromOne);
    four.make(ordinal, fromFour);
    ASSERT_EQ(describe(fromOne), describe(fromFour)) << ordinal;
  }
}

TEST_F(FindingsTest, ASyntaxErrorAtTheEndStandsAtTheEndOfTheLastLine) {
  const std::string head = "Micro Instructions:\nY1 = y1\n\nMicro Operations:\ny1: halt\n";
  const std::pair<std::string, const char*> cases[] = {
      {head + "\nLogical Conditions: File Draw\nx1: acc =", "8:10-8:10"},
      {head, "5:9-5:9"},  // a final line feed ends the last line
  };
  for (const auto& [text, range] : cases) {
    CheckResult result = check(text);
    std::vector<Finding> findings = collectFindings(*result.store, "p.txt");
    ASSERT_FALSE(findings.empty()) << console_.str();
    EXPECT_EQ(describe(findings.back().range), range) << text;
  }
}

TEST_F(FindingsTest, IndexHoldsTheElementsAndEveryUseOfAName) {
  CheckResult result = check(kProgram);
  ProgramIndex index = buildProgramIndex(*result.store);
  ASSERT_TRUE(index.operationsHeader);
  EXPECT_EQ(describe(*index.operationsHeader), "5:1-5:18");
  // The symbols are read up to index 2 below. Instructions come before operations, so after Y1 and
  // Y2 the third one is y1.
  ASSERT_GE(index.symbols.size(), 3u);
  EXPECT_EQ(index.symbols[0].name, "Y1");
  EXPECT_EQ(describe(index.symbols[0].lineRange), "2:1-2:11");
  EXPECT_EQ(index.symbols[2].name, "y1");
  EXPECT_EQ(index.symbols[2].kind, SymbolKind::Operation);

  std::vector<std::string> uses;
  for (const auto& reference : index.references) {
    if (reference.name == "acc" || reference.name == "y2" || reference.name == "reset") {
      uses.push_back(reference.owner + " " + describe(reference.range) +
                     (reference.declared ? " declared" : ""));
    }
  }
  EXPECT_EQ(uses, (std::vector<std::string>{"Y1 2:9-2:11 declared", "y1 6:5-6:8 declared",
                                            "y2 7:12-7:15 declared", "y4 9:12-9:15 declared",
                                            "y5 10:5-10:10", "y6 11:5-11:8 declared"}));
}

}  // namespace
}  // namespace vornix
