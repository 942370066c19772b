/*
 * Parses each program twice, with and without the shortcut of the token feed, and compares
 * everything the two parses leave behind. The feed stands between scanner and parser and shares
 * the program builder with the parser, so a line it takes itself must end up in the same store, in
 * the same form, as one the parser reads. The parse without the shortcut is the reference; no test
 * states what a broken program should produce, just that both ways agree. Equal results would also
 * come from a shortcut that is never used, so two tests count the lines taken as well.
 */
#include "frontend/token_feed.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analysis/report_builder.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/program_builder.h"
#include "frontend/scanner.h"
#include "specification/declaration_table.h"

namespace vornix {
namespace {

// Everything a parse leaves behind, as one text: the parse status, the console, the syntax error
// records, the failed elements, the blocks kept and every record with its operands.
struct Parse {
  std::string snapshot;
  // Kept out of the snapshot, because it is meant to differ between the two ways.
  std::size_t linesTaken = 0;
};

// Builds everything anew on each call, so the two parses of a comparison share no state.
Parse parse(const std::string& input, bool shortcut) {
  DeclarationTable declarations;
  // The programs also use names missing here, such as `i`, `k` and `Halt`, so that operands
  // without a declaration are compared too.
  for (const char* name : {"a", "b", "c", "m"}) {
    declarations.addDeclaration(
        std::make_unique<ElementDeclaration>(name, 8, 1, ElementKind::Variable));
  }
  ReportBuilder store;
  std::ostringstream console;
  // Declarations and scanner work on the same symbol table, so a name in the program and the name
  // of its declaration can meet as symbols.
  store.declarations.bind(declarations, store.symbols);
  const ProgramSource source = ProgramSource::fromText(input);
  Scanner scanner(source, console, store.symbols);
  ProgramBuilder builder(store);
  // Gets the same builder as the parser's context below; lines of both ways go through it into one
  // store, in program order.
  TokenFeed feed(scanner, builder, shortcut);
  ParseContext context(feed, builder, console, store.source, ParserStackLimits{});
  const int status = parseMicroProgram(context);
  // Done before the snapshot is written, so records still pending when the parse ends do not count
  // as a difference.
  store.program.dropPending();

  std::ostringstream out;
  // Names are written as text, since each parse has a symbol table of its own.
  auto text = [&](Symbol symbol) { return store.symbols.str(symbol); };
  out << "status " << status << "\n" << console.str() << "\n";
  for (const SyntaxErrorRecord& error : store.source.syntaxErrors) {
    out << "error " << error.message << " @" << error.offset << "+" << error.length
        << (error.atEnd ? " end" : "") << "\n";
  }
  for (const FailedElementRecord& failed : store.failedElements) {
    out << "failed " << text(failed.name) << "@" << failed.nameOffset << "\n";
  }
  const ProgramRecords& program = store.program;
  for (ProgramBlock block :
       {ProgramBlock::Instructions, ProgramBlock::Operations, ProgramBlock::Conditions}) {
    out << "kept " << program.kept(block) << "\n";
  }
  // Writes the kind of the expression, then for each operand its name, offset, declaration and
  // shape. Two operands that look alike but were bound to different declarations therefore still
  // differ in the snapshot.
  auto expression = [&](Expression e) {
    std::string line = std::to_string(static_cast<int>(e.kind));
    for (OperandId id : ProgramRecords::operandsOf(e)) {
      const Operand& operand = program.operands[id];
      const OperandForm form = program.formOf(id);
      line += " " + text(operand.name) + "@" + std::to_string(operand.offset) + "/" +
              std::to_string(static_cast<std::uint32_t>(form.declaration)) + "/" +
              (form.shape == OperandShape::Whole    ? "whole"
               : form.shape == OperandShape::OneBit ? "bit"
                                                    : "range");
      // Writes the bounds themselves and not the index of the range, which says nothing about its
      // contents.
      if (auto range = form.shape.bitRange()) {
        const BitRange& bits = program.bitRanges[*range];
        line += "(" + std::to_string(bits.first) + "-" + std::to_string(bits.second) + ")";
      }
    }
    return line;
  };
  for (auto [id, instruction] : program.instructions.enumerate()) {
    out << "instruction " << text(instruction.name) << "@" << instruction.nameOffset << " =";
    for (ListedId id : instruction.listed) {
      const ListedOperation& listed = program.listed[id];
      out << " " << text(listed.name) << "@" << listed.offset;
    }
    out << "\n";
  }
  for (auto [id, operation] : program.operations.enumerate()) {
    out << "operation " << text(operation.name) << "@" << operation.nameOffset << " "
        << expression(operation.body) << "\n";
  }
  for (auto [id, condition] : program.conditions.enumerate()) {
    out << "condition " << text(condition.name) << "@" << condition.nameOffset << " "
        << expression(condition.condition) << "\n";
  }
  return {out.str(), feed.linesTaken()};
}

// Every element form, each line after the first of its block a candidate for the shortcut.
const std::string kInstructions = "Micro Instructions:\nY1 = y1\nY2 = y1 y2 y3 y4 y5\nY3 = y2\n";
// Beyond the usual assignments there are lines with a bare name (`y6`) and with nothing after the
// colon (`y7`), and `y8` has a bit number that does not fit in 32 bits. The count of lines matters
// to the test of valid lines.
const std::string kOperations =
    "Micro Operations:\ny1: a := b\ny2: a := !b\ny3: m[i] := a(3) + b(k)\ny4: a(7-0) := x\"fF\"\n"
    "y5: c := \"01|\" ^ 12\ny6: Halt\ny7:\ny8: a(99999999999-2) := b || c\ny9: a := B && 1\n";
const std::string kConditions =
    "Logical Conditions: File Draw\nx1: a\nx2: a = b\nx3: a \\= !b\nx4: a <= b - c\n"
    "x5: m[j] >= x\"1\"\nx6: a > 1\nx7: a < \"1\"\nx8: a(1-0) = b(7-0) + c(3-2)\n";
const std::string kValid = kInstructions + "\n" + kOperations + "\n" + kConditions;

TEST(TokenFeed, ValidLinesGoIntoTheStoreAsTheParserWouldPutThem) {
  const Parse fast = parse(kValid, true);
  const Parse slow = parse(kValid, false);
  EXPECT_EQ(fast.snapshot, slow.snapshot);
  // Shows that the reference really went through the parser alone.
  EXPECT_EQ(slow.linesTaken, 0u);
  // Every line but the first of each block.
  EXPECT_EQ(fast.linesTaken, 2u + 8u + 7u);
}

// Lines that stop matching at every kind of token, each after a first line that opens its
// block's list, and what may follow them.
TEST(TokenFeed, ALineThatStopsMatchingReachesTheParserWhole) {
  // The breaks are spread over the line: at the name, the colon, the target, an index or bit
  // range, the operator, and after what could be a complete operation.
  const std::vector<std::string> operationLines = {
      "y5: a := := b",   "y5 a := b",        "y5: a := b c",  "y5: := b",       "y5: a := !b + c",
      "y5: a(1-x) := b", "y5: a(1 := b",     "y5: a[1] := b", "y5: a[i := b",   "y5: a := x\"1G b",
      "y5: a := {",      "y5: a := b & c",   "y5: a b",       "y5: a := b +",   "y5: a := b + c d",
      "Y5: a := b",      "y5: a := b\n\ny6", "y5: 1 := b",    "y5: a := b(1-2", "y5: a ;",
  };
  // Some entries are well formed, such as `x3: a = b`, and some hold two conditions on one line,
  // so the end of a condition is tested as well as its inside.
  const std::vector<std::string> conditionLines = {
      "x3: a x4: b",
      "x3: a = = b",
      "x3: a <= ! +",
      "x3: a b",
      "x3: a ;",
      "x3: a | b",
      "x3: a = b",
      "x3:",
      "x3: 1 = a",
      "x3: a = !b + c",
      "x3: a = b\n\n",
      "y3: a",
      "x3: a(3) = b(7-0) + c(3-2) x4: a",
  };
  const std::vector<std::string> instructionLines = {
      "Y3 = y1, y2", "Y3 y1", "Y3 =\n", "Y3 = y1 Y4 = y2", "y3 = y1", "Y3 = y1 y2", "Y3 = Y4 = y1",
  };
  std::vector<std::string> programs;
  const std::string operationsHead = kInstructions + "\nMicro Operations:\ny1: a := b\n";
  for (const std::string& line : operationLines) {
    // Good lines and a whole block follow the tested line, so the comparison also covers how the
    // parser goes on after it.
    programs.push_back(operationsHead + line + "\ny6: c := a\n\n" + kConditions);
  }
  const std::string conditionsHead =
      kInstructions + "\n" + kOperations + "\n" + "Logical Conditions: File Draw\nx1: a\nx2: b\n";
  for (const std::string& line : conditionLines) {
    programs.push_back(conditionsHead + line + "\nx9: a = b\n");
  }
  for (const std::string& line : instructionLines) {
    // Two good lines come first, so the tested line is not the one that opens the list.
    programs.push_back("Micro Instructions:\nY1 = y1\nY2 = y2\n" + line + "\nY4 = y3\n\n" +
                       kOperations + "\n" + kConditions);
  }
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    EXPECT_EQ(parse(program, true).snapshot, parse(program, false).snapshot);
  }
}

TEST(TokenFeed, ProgramEndsAndBlockEnds) {
  // Input that stops inside a line or without a line feed, blocks with no empty line between them,
  // and programs that lack the last block.
  const std::vector<std::string> programs = {
      kInstructions + "\n" + kOperations + "\n" + kConditions + "x9: a",
      kInstructions + "\n" + kOperations + "\n" + kConditions + "x9: a = ",
      kInstructions + "\n" + kOperations + "\n" + kConditions + "\n",
      kInstructions + "\n" + kOperations + kConditions,
      kInstructions + "\n" + kOperations,
      kInstructions + kOperations,
      kInstructions + "\n" + kOperations + "y10: a :=",
  };
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    EXPECT_EQ(parse(program, true).snapshot, parse(program, false).snapshot);
  }
}

TEST(TokenFeed, EveryTokenGoesToTheParserAfterTheFirstSyntaxError) {
  // `y2` holds the error; `y3` and `y4` are correct lines that would count as taken if the
  // shortcut were still in use.
  const std::string program = kInstructions + "\nMicro Operations:\ny1: a := b\ny2: a := := b\n" +
                              "y3: a := b\ny4: a := c\n\n" + kConditions;
  const Parse fast = parse(program, true);
  EXPECT_EQ(fast.snapshot, parse(program, false).snapshot);
  // These are `Y2` and `Y3`. `Y1` and `y1` open their blocks and so go to the parser; with the
  // shortcut still on after the error the count would be 4 or more.
  EXPECT_EQ(fast.linesTaken, 2u);  // the instruction lines before the error
}

}  // namespace
}  // namespace vornix
