/*
 * Runs the scanner over short texts and compares the token codes, the values and the console trace
 * with expectations written out by hand. A session owns the input, the symbol table and the
 * console of one scanner; the helpers drain it through next() and turn the codes into readable
 * names. Code 0 ends such a scan at the end of the input and at a bad character alike, so a case
 * with a bad character expects just the tokens before it. The remaining tests call the scanner
 * directly for block ends, very long input, calls after the end and a failing read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <memory>
#include <sstream>

#include "frontend/scanner.h"
#include "frontend/scanner_failure.h"
#include "frontend/syntax_error_message.h"
#include "support/fake_input_file.h"

namespace vornix {
namespace {

// One scan of a text, read from memory or (the same bytes) through a file that delivers them
// a few bytes at a time.
class ScanSession {
 public:
  enum class From { Memory, File };
  // The file is built in both cases but read only for From::File. It hands out 3 bytes a read, so
  // that even short tokens arrive in parts.
  explicit ScanSession(std::string text, From from = From::Memory)
      : text_(std::move(text)),
        file_(text_, 3),
        scanner_(
            from == From::File ? ProgramSource::fromFile(file_) : ProgramSource::fromText(text_),
            console_, symbols_) {}

  int next() { return scanner_.next(); }
  // The text of the last token that had a value. It is not reset by tokens without one, so callers
  // ask isValued() first when they want the value of the current token.
  std::string value() const { return symbols_.str(scanner_.value()); }
  std::string output() const { return console_.str(); }

 private:
  // The order of these members matters, as they are built in the order declared and not in that of
  // the initializer list: `file_` is made from `text_`, and `scanner_` from all the others, so it
  // has to stay last.
  std::string text_;
  FakeInputFile file_;
  std::ostringstream console_;
  SymbolTable symbols_;
  Scanner scanner_;
};

// In order: identifier, number, hexadecimal digits, binary constant, and the condition,
// instruction and operation names. The codes are spelled out here apart from the scanner's own
// list, so a new token with a value has to be added here as well, or describe() drops its value.
bool isValued(int code) {
  return code == 259 || code == 260 || code == 261 || code == 262 || code == 279 || code == 280 ||
         code == 281;
}

// NAME for named tokens, 'c' for single characters, NAME=value for valued tokens.
std::string describe(int code, const std::string& value) {
  std::string text;
  // A single-character token has the character itself as its code; named tokens start above that
  // range.
  if (code < 256) {
    text = std::string("'") + static_cast<char>(code) + "'";
  } else {
    // A code that the table does not list leaves the text empty, which then fails to match the
    // expected name.
    for (const auto& symbol : kTerminalSymbols) {
      if (symbol.code == code) text = std::string(symbol.name);
    }
  }
  if (isValued(code)) text += "=" + value;
  return text;
}

// What one scan gave, in the form in which the cases state it.
struct Scan {
  std::vector<std::string> tokens;
  std::string trace;
};

// Reads tokens up to the first code 0. The value is fetched right after its token, before the next
// call can replace it. The trace is taken at the end, so it includes the message about a bad
// character that stopped the scan.
Scan scanAll(const std::string& input, ScanSession::From from = ScanSession::From::Memory) {
  ScanSession session(input, from);
  Scan scan;
  for (int code = session.next(); code != 0; code = session.next()) {
    scan.tokens.push_back(describe(code, isValued(code) ? session.value() : ""));
  }
  scan.trace = session.output();
  return scan;
}

// The message as it stands in the trace, with line feeds around it. `shown` is the byte itself,
// printed raw, or empty for a NUL byte.
std::string badCharacter(const std::string& shown) {
  return "\nERROR  token can not start with: '" + shown + "'\n";
}

// `input` and `trace` are std::string and not C strings because some cases contain NUL bytes,
// which need an explicit length.
struct ScanCase {
  const char* what;
  std::string input;
  std::vector<std::string> tokens;
  std::string trace;
};

// Built once, on the first call. The tokens show values in lower case, while the trace keeps the
// spelling of the input: `Y3` gives the value `y3` and the trace `inst:Y3`.
const std::vector<ScanCase>& scanCases() {
  // Lengths given by hand must be counted again when such a text changes. In the case of bytes
  // copied unchanged, 36 is 19 for `Logical Conditions:`, 8 for the bytes up to the line feed and
  // 9 for `File Draw`. The expected trace has 7 bytes, not 8, because the carriage return right
  // before the line feed is dropped while the one before `*` stays.
  static const std::vector<ScanCase> cases = {
      {"condition names against identifiers",
       "x12 x12a X12 x",
       {"COND_NAME=x12", "ID=x12a", "ID=x12", "ID=x"},
       "cond:x12\nID:x12a\nID:X12\nID:x\n"},
      {"instruction and operation names",
       "Y3 y3 Y Y3a y",
       {"INST_NAME=y3", "OPER_NAME=y3", "ID=y", "ID=y3a", "ID=y"},
       "inst:Y3\noper:y3\nID:Y\nID:Y3a\nID:y\n"},
      {"identifiers keep their case in the trace only",
       "Alpha _b1 B_2",
       {"ID=alpha", "ID=_b1", "ID=b_2"},
       "ID:Alpha\nID:_b1\nID:B_2\n"},
      {"number then identifier",
       "12ab 007",
       {"NUM=12", "ID=ab", "NUM=007"},
       "NUM:12\nID:ab\nNUM:007\n"},
      {"hexadecimal constant", "x\"1F\"", {"HEXPREFIX", "HEXNUM=1f", "HEXSUFIX"}, "x\"\nHEX:1F\n"},
      {"hexadecimal constant cut by a bad digit",
       "x\"1G\"",
       {"HEXPREFIX", "HEXNUM=1"},
       "x\"\nHEX:1\n" + badCharacter("\"")},
      {"normal mode after the dropped character",
       "x\"1G b",
       {"HEXPREFIX", "HEXNUM=1", "ID=b"},
       "x\"\nHEX:1\nID:b\n"},
      {"empty hexadecimal constant", "x\"\" a", {"HEXPREFIX", "HEXSUFIX", "ID=a"}, "x\"\nID:a\n"},
      {"line end inside hexadecimal digits is copied",
       "x\"1\n2\"",
       {"HEXPREFIX", "HEXNUM=1", "HEXNUM=2", "HEXSUFIX"},
       "x\"\nHEX:1\n\nHEX:2\n"},
      {"binary constant keeps its quotes", "\"01|10\"", {"BINNUM=\"01|10\""}, "BINNUM:\"01|10\"\n"},
      {"incomplete binary constant", "\"012\"", {}, badCharacter("\"")},
      {"empty binary constant", "\"\"", {}, badCharacter("\"")},
      {"not-equal and identifiers", "A \\= B", {"ID=a", "NE_OP", "ID=b"}, "ID:A\nID:B\n"},
      {"and operator between names", "a&&b", {"ID=a", "AND_OPER", "ID=b"}, "ID:a\n&&\nID:b\n"},
      {"single ampersand", "a & b", {"ID=a"}, "ID:a\n" + badCharacter("&")},
      {"single vertical bar", "a | b", {"ID=a"}, "ID:a\n" + badCharacter("|")},
      {"backslash alone", "a \\ b", {"ID=a"}, "ID:a\n" + badCharacter("\\")},
      {"operators without trace",
       ":= \\= <= >= > <",
       {"ASSIGN_OPER", "NE_OP", "LE_OP", "GE_OP", "G_OP", "L_OP"},
       ""},
      {"operators and characters with trace",
       "^ || && ! ( ) + , - . : ; = [ ] { }",
       {"XOR_OPER", "OR_OPER", "AND_OPER", "'!'", "'('", "')'", "'+'", "','", "'-'", "'.'", "':'",
        "';'", "'='", "'['", "']'", "'{'", "'}'"},
       "^\n||\n&&\n!\n(\n)\n+\n,\n-\n.\n:\n;\n=\n[\n]\n{\n}\n"},
      {"longest match prefers := over :",
       "a:=b:",
       {"ID=a", "ASSIGN_OPER", "ID=b", "':'"},
       "ID:a\nID:b\n:\n"},
      {"instruction header",
       "Micro Instructions:\n",
       {"MICRO_INST_HEADER", "ENTER"},
       "INST_HEAD:Micro Instructions:\n"},
      {"header with one blank before the colon",
       "Micro Instructions :",
       {"MICRO_INST_HEADER"},
       "INST_HEAD:Micro Instructions :\n"},
      {"header with two blanks before the colon",
       "Micro Instructions  :",
       {"ID=micro", "ID=instructions", "':'"},
       "ID:Micro\nID:Instructions\n:\n"},
      {"header with two blanks between the words",
       "Micro  Operations:",
       {"ID=micro", "ID=operations", "':'"},
       "ID:Micro\nID:Operations\n:\n"},
      {"header with a lower-case letter",
       "micro Instructions:",
       {"ID=micro", "ID=instructions", "':'"},
       "ID:micro\nID:Instructions\n:\n"},
      {"header without colon",
       "Micro Operations",
       {"ID=micro", "ID=operations"},
       "ID:Micro\nID:Operations\n"},
      {"header with a tab",
       "Micro\tInstructions:",
       {"ID=micro", "ID=instructions", "':'"},
       "ID:Micro\nID:Instructions\n:\n"},
      {"operation header",
       "Micro Operations:",
       {"MICRO_OPER_HEADER"},
       "OPER_HEAD:Micro Operations:\n"},
      {"condition header copies up to File Draw",
       "Logical Conditions: abc File Draw\nx1",
       {"LOGICAL_COND_HEADER", "ENTER", "COND_NAME=x1"},
       " abc cond:x1\n"},
      {"condition header over lines and a false start",
       "Logical Conditions :\nFx File\t \tDraw",
       {"LOGICAL_COND_HEADER"},
       "\nFx "},
      {"condition header never completed", "Logical Conditions: File Dra", {}, " File Dra"},
      {"condition header misspelled",
       "Logical  Conditions:",
       {"ID=logical", "ID=conditions", "':'"},
       "ID:Logical\nID:Conditions\n:\n"},
      {"carriage return before line feed is dropped",
       "a\r\nb\r\n",
       {"ID=a", "ENTER", "ID=b", "ENTER"},
       "ID:a\nID:b\n"},
      {"lone carriage return", "a\rb", {"ID=a"}, "ID:a\n" + badCharacter("\r")},
      {"carriage return before a carriage return",
       "a\r\r\n",
       {"ID=a"},
       "ID:a\n" + badCharacter("\r")},
      {"NUL byte shows as nothing", std::string("a\0b", 3), {"ID=a"}, "ID:a\n" + badCharacter("")},
      {"byte above 127", "\xe9t\xe9", {}, badCharacter("\xe9")},
      {"form feed", "\f", {}, badCharacter("\f")},
      {"bytes copied unchanged in the condition header",
       std::string("Logical Conditions:\xe9\0\377\t\r*\r\nFile Draw", 36),
       {"LOGICAL_COND_HEADER"},
       std::string("\xe9\0\377\t\r*\n", 7)},
      {"no final line end", "y1: a", {"OPER_NAME=y1", "':'", "ID=a"}, "oper:y1\n:\nID:a\n"},
      {"blanks and tabs", " \t a\t\tb  ", {"ID=a", "ID=b"}, "ID:a\nID:b\n"},
      {"empty input", "", {}, ""},
  };
  return cases;
}

TEST(ScannerTest, TokensValuesAndTrace) {
  // The same expectations hold for both sources, so the result must not depend on how the bytes
  // arrive.
  for (auto from : {ScanSession::From::Memory, ScanSession::From::File}) {
    for (const auto& c : scanCases()) {
      SCOPED_TRACE(c.what);
      Scan scan = scanAll(c.input, from);
      EXPECT_EQ(scan.tokens, c.tokens);
      EXPECT_EQ(scan.trace, c.trace);
    }
  }
}

// The four calls read the name, `:=`, `\=` and the opening `x"`. None of the last three has a
// value, so the name must still be there; the scan stops before the digits, which would replace
// it.
TEST(ScannerTest, ValuelessTokensLeaveTheValueAlone) {
  ScanSession session("Abc := \\= x\" 1 \"\n");
  EXPECT_EQ(session.next(), 259);
  EXPECT_EQ(session.next(), 258);
  EXPECT_EQ(session.next(), 272);
  EXPECT_EQ(session.next(), 263);
  EXPECT_EQ(session.value(), "abc");
}

// Pins the numbers themselves, where the other cases compare names.
TEST(ScannerTest, TokenCodes) {
  ScanSession session(
      "Micro Instructions:Micro Operations:Logical Conditions:File Draw "
      ":= a 1 x\"f\" \"1\" && || ^ <= >= \\= > < x1 Y1 y1\n");
  std::vector<int> codes;
  for (int code = session.next(); code != 0; code = session.next()) codes.push_back(code);
  // In the order of the input. The condition header up to `File Draw` is the single code 278,
  // `x"f"` gives the three codes 263, 261 and 265, and the last one, 266, is the line feed.
  std::vector<int> expected = {276, 277, 278, 258, 259, 260, 263, 261, 265, 262, 267,
                               268, 269, 270, 271, 272, 273, 274, 279, 280, 281, 266};
  EXPECT_EQ(codes, expected);
}

// The input is read in blocks of SourceReader::kBlock bytes; a carriage return that ends a
// block must still pair with the line feed that begins the next one.
TEST(ScannerTest, CarriageReturnAtABlockBoundary) {
  struct Case {
    std::string tail;
    std::vector<std::string> tokens;
  };
  // In the first case the pair counts as one line end. In the others a carriage return has no line
  // feed right after it, so it is a bad character and the scan ends after `a`.
  const std::vector<Case> cases = {
      {"\r\nb", {"ID=a", "ENTER", "ID=b"}},
      {"\rb", {"ID=a"}},
      {"\r", {"ID=a"}},
      {"\r\r\n", {"ID=a"}},
  };
  for (auto from : {ScanSession::From::Memory, ScanSession::From::File}) {
    constexpr std::size_t kBlock = SourceReader::kBlock;
    // `blank` is the offset of the first carriage return, as the `a` and `blank - 1` blanks come
    // before it. At `kBlock - 1` it is the last byte of the first block and its line feed the
    // first of the second; at `kBlock - 2` the pair still fits in the block, and at `kBlock` it
    // starts a new one. The other three do the same around the end of the second block.
    for (std::size_t blank :
         {kBlock - 2, kBlock - 1, kBlock, 2 * kBlock - 3, 2 * kBlock - 2, 2 * kBlock - 1}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(blank) + " blanks");
        Scan scan = scanAll("a" + std::string(blank - 1, ' ') + c.tail, from);
        EXPECT_EQ(scan.tokens, c.tokens);
      }
    }
  }
}

// One token of a million characters first, then one line of fifty million.
TEST(ScannerTest, NoTokenOrLineLengthLimit) {
  std::string name(1000000, 'Q');
  Scan longName = scanAll(name + "\n");
  // An ASSERT, because the next line indexes the list.
  ASSERT_EQ(longName.tokens.size(), 2u);
  EXPECT_EQ(longName.tokens[0], "ID=" + std::string(1000000, 'q'));
  EXPECT_EQ(longName.trace, "ID:" + name + "\n");

  std::string line(50 * 1000 * 1000, ' ');
  // Puts a name at offsets 0, 1000, 2000 and so on: 50000 names in 50000000 bytes. The last is
  // followed by 999 blanks, so the added `z` is a token of its own and the total is 50001.
  for (std::size_t i = 0; i < line.size(); i += 1000) line[i] = 'a';
  line += "z";
  // Counts the tokens directly, as scanAll() would keep a string for each of them.
  ScanSession session(line);
  std::size_t count = 0;
  int last = 0;
  for (int code = session.next(); code != 0; code = session.next()) {
    ++count;
    last = code;
  }
  EXPECT_EQ(count, 50001u);
  EXPECT_EQ(last, 259);
  EXPECT_EQ(session.value(), "z");
}

// Callers may ask again after the end: the scanner answers 0 once more and does not fail or start
// over.
TEST(ScannerTest, EndOfInputRepeats) {
  ScanSession session("a");
  EXPECT_EQ(session.next(), 259);
  EXPECT_EQ(session.next(), 0);
  EXPECT_EQ(session.next(), 0);
}

// The failure has to come out of the first next() as an exception. `Micro` may be the start of a
// header, so its token can't be settled before the bytes behind it are read.
TEST(ScannerTest, ReadErrorIsReportedToTheCaller) {
  FakeInputFile unreadable("Micro", 2, true);
  std::ostringstream console;
  SymbolTable symbols;
  Scanner scanner(ProgramSource::fromFile(unreadable), console, symbols);
  try {
    scanner.next();
    // Reached if next() returns normally; it records the failure and leaves the test.
    FAIL() << "no failure";
  } catch (const ScannerFailure& failure) {
    EXPECT_STREQ(failure.what(), "input in flex scanner failed");
  }
}

}  // namespace
}  // namespace vornix
