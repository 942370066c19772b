/*
 * Checks small micro-programs from source text to finished log and compares the console and the
 * log with the expected text, byte for byte. Two sample programs carry their own declarations,
 * operators and expected output, and between them they produce every report checked here. The same
 * samples are then run from a file, in turn, in two threads and after a failure, so that state
 * left over from one run would show up as a difference in another.
 */
#include "frontend/check_program.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "frontend/scanner_failure.h"
#include "report/log_writer.h"
#include "specification/declaration_table.h"
#include "specification/element_declaration.h"
#include "specification/general_library.h"
#include "support/fake_input_file.h"

namespace vornix {
namespace {

// A program with its own declarations and operators, and what one run of it prints and logs.
struct Case {
  std::string program;
  DeclarationTable declarations;
  GeneralLibrary library;
  std::string console;
  std::string log;
};

struct Outcome {
  std::string console;
  std::string log;
};

Outcome check(const Case& c) {
  Outcome outcome;
  std::ostringstream console;
  std::ostringstream log;
  CheckOptions options;
  // The header is written between the parse and the checks, the report after both, and the two go
  // to one stream, so the log keeps that order.
  options.afterParse = [&](const ReportBuilder& store) { writeLogHeader(store, log); };
  CheckResult result =
      checkProgram(ProgramSource::fromText(c.program), c.declarations, c.library, console, options);
  writeReport(*result.store, log);
  return {console.str(), log.str()};
}

// The table takes ownership of the new declaration.
void declare(DeclarationTable& table, const char* name, int width, ElementKind kind) {
  table.addDeclaration(std::make_unique<ElementDeclaration>(name, width, 1, kind));
}

// Widths, names and races.
std::unique_ptr<Case> registers() {
  auto c = std::make_unique<Case>();
  c->program = R"(Micro Instructions:
Y1 = y1 y2

Micro Operations:
y1: acc := tmp
y2: tmp := acc
y3: carry := 1

Logical Conditions: File Draw
x1: acc = 0
)";
  // y1 and y2 copy between 16 and 8 bits, so each gives a width report with its target named
  // first. Y1 runs both together, and each writes what the other reads, so acc and tmp both race.
  // carry is left undeclared on purpose.
  declare(c->declarations, "acc", 16, ElementKind::Variable);
  declare(c->declarations, "tmp", 8, ElementKind::Variable);
  c->console = R"(INST_HEAD:Micro Instructions:
inst:Y1
=
oper:y1
oper:y2
OPER_HEAD:Micro Operations:
oper:y1
:
ID:acc
ID:tmp
oper:y2
:
ID:tmp
ID:acc
oper:y3
:
ID:carry
NUM:1
 cond:x1
:
ID:acc
=
NUM:0
BEGIN OF GENERALS
END OF GENERALS
)";
  // The blanks at the ends of the list lines are part of the expected text; an editor that strips
  // them breaks the comparison. The constant 0 counts as 1 bit wide, hence the report for x1.
  c->log = R"(Unrecognized Names:
carry : y3 

Range access errors:
y1 : different access width of 'acc' (16) and 'tmp' (8)
y2 : different access width of 'tmp' (8) and 'acc' (16)
x1 : different access width of 'acc' (16) and '0' (1)

Race conditions:
Y1 : race condition for 'acc' in Micro Operations: y1 y2 
Y1 : race condition for 'tmp' in Micro Operations: y1 y2 

)";
  return c;
}

// A syntax error, ports and generalized operators.
std::unique_ptr<Case> ports() {
  auto c = std::make_unique<Case>();
  c->program = R"(Micro Instructions:
Y1 = y1 y2

Micro Operations:
y1: halt
y2: irq := pc
y3: pc := := 1
y4: reset

Logical Conditions: File Draw
x1: irq
)";
  // y2 writes the 1-bit input port irq from the 12-bit pc and so earns two reports, one for the
  // width and one for the direction. Reading irq in x1 earns none.
  declare(c->declarations, "pc", 12, ElementKind::Variable);
  declare(c->declarations, "irq", 1, ElementKind::InputPort);
  // halt is known and reset is not: both are looked up, as the GENERAL CHECK lines show, but only
  // reset is reported.
  c->library.operators = {"halt"};
  c->library.names = {"halt"};
  // The parser recovers inside y3 after the second ":=": the 1 is still read, and y4 and x1 follow
  // as usual.
  c->console = R"(INST_HEAD:Micro Instructions:
inst:Y1
=
oper:y1
oper:y2
OPER_HEAD:Micro Operations:
oper:y1
:
ID:halt
oper:y2
:
ID:irq
ID:pc
oper:y3
:
ID:pc
ERROR: parse error
NUM:1
oper:y4
:
ID:reset
 cond:x1
:
ID:irq
BEGIN OF GENERALS
GENERAL: halt
END OF GENERALS
GENERAL CHECK: halt
GENERAL CHECK: reset
)";
  c->log = R"(Syntax errors detected, report might be incomplete
Failed vertices: y3 

Range access errors:
y2 : different access width of 'irq' (1) and 'pc' (12)

Port access errors:
y2 : input port 'irq' is used as target

Unrecognized generalized operators:
reset : y4 

)";
  return c;
}

TEST(CheckProgram, ChecksAProgramHeldInMemory) {
  // The loop takes references because the list holds unique pointers, which cannot be copied.
  for (const auto& c : {registers(), ports()}) {
    Outcome outcome = check(*c);
    EXPECT_EQ(outcome.console, c->console);
    EXPECT_EQ(outcome.log, c->log);
  }
}

TEST(CheckProgram, ReadsAnOpenFileTheSameWay) {
  auto c = ports();
  FakeInputFile file(c->program, 5);
  std::ostringstream console;
  CheckResult result =
      checkProgram(ProgramSource::fromFile(file), c->declarations, c->library, console);
  EXPECT_EQ(console.str(), c->console);
  // A syntax error the parser recovers from leaves the status at 0, so only the syntaxErrors flag
  // tells that the program was faulty.
  EXPECT_EQ(result.parseStatus, 0);
  EXPECT_TRUE(result.store->syntaxErrors);
}

TEST(CheckProgram, ProgramsCheckedOneAfterAnotherKeepNothingOfEachOther) {
  auto first = registers();
  auto second = ports();
  // Each program runs both before and after the other, so leftovers in either direction would
  // change a later outcome.
  for (const Case* c : {first.get(), second.get(), first.get(), second.get()}) {
    Outcome outcome = check(*c);
    EXPECT_EQ(outcome.console, c->console);
    EXPECT_EQ(outcome.log, c->log);
  }
}

TEST(CheckProgram, ProgramsCheckedInTwoThreadsAtOnce) {
  auto first = registers();
  auto second = ports();
  constexpr int kRounds = 50;
  // Each thread writes only its own flag, and the flags are read after the joins, so they need no
  // lock. One differing round keeps the flag false for good.
  auto many = [](const Case& c, bool& same) {
    same = true;
    for (int round = 0; round < kRounds; ++round) {
      Outcome outcome = check(c);
      same = same && outcome.console == c.console && outcome.log == c.log;
    }
  };
  bool firstSame = false;
  bool secondSame = false;
  // std::thread copies its arguments, so the case and the flag are passed through reference
  // wrappers.
  std::thread one(many, std::cref(*first), std::ref(firstSame));
  std::thread two(many, std::cref(*second), std::ref(secondSame));
  one.join();
  two.join();
  EXPECT_TRUE(firstSame);
  EXPECT_TRUE(secondSame);
}

TEST(CheckProgram, AFatalScannerErrorIsAValueAndTheNextProgramChecksNormally) {
  FakeInputFile unreadable("", 1, true);
  auto c = registers();
  std::ostringstream console;
  EXPECT_THROW(
      checkProgram(ProgramSource::fromFile(unreadable), c->declarations, c->library, console),
      ScannerFailure);
  EXPECT_EQ(console.str(), "");

  // The failed run was left by an exception; this one, on the same thread, must find nothing half
  // done.
  Outcome outcome = check(*c);
  EXPECT_EQ(outcome.console, c->console);
  EXPECT_EQ(outcome.log, c->log);
}

TEST(CheckProgram, AFailureAfterTheParseStopsBeforeTheChecks) {
  auto c = ports();
  std::ostringstream console;
  CheckOptions options;
  options.afterParse = [](const ReportBuilder&) { throw std::runtime_error("stop"); };
  EXPECT_THROW(checkProgram(ProgramSource::fromText(c->program), c->declarations, c->library,
                            console, options),
               std::runtime_error);
  // This line opens the part of the console that follows the parse, and a full run of the same
  // program prints it.
  EXPECT_EQ(console.str().find("BEGIN OF GENERALS"), std::string::npos);
}

}  // namespace
}  // namespace vornix
