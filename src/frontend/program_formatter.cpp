#include "frontend/program_formatter.h"

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/report_builder.h"
#include "common/symbol_table.h"
#include "frontend/check_program.h"
#include "frontend/program_source.h"
#include "frontend/scanner.h"
#include "frontend/scanner_failure.h"
#include "parser.hpp"
#include "specification/declaration_table.h"

namespace vornix {
namespace {

// A token of the original text: its code and its bytes there (a line end's carriage return,
// which the scanner drops, belongs to it).
struct Token {
  int code = 0;
  std::size_t start = 0;
  std::size_t end = 0;
};

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

bool isLineEnd(int code) {
  return code == ENTER || code == 0;
}

bool isHeader(int code) {
  return code == MICRO_INST_HEADER || code == MICRO_OPER_HEADER || code == LOGICAL_COND_HEADER;
}

// Between these and a neighbouring blank the scanner may still be inside a hexadecimal
// constant, where a blank is not a separator.
bool inHexConstant(int left, int right) {
  return left == HEXPREFIX || left == HEXNUM || right == HEXNUM || right == HEXSUFIX;
}

// Words that, one blank apart, could make a header out of plain names.
bool isHeaderWord(std::string_view word) {
  return word == "Micro" || word == "Logical" || word == "Instructions" || word == "Operations" ||
         word == "Conditions";
}

// Maps the scanner's offsets (carriage returns before line feeds dropped) to the original
// text, moving forward only.
class OffsetMap {
 public:
  explicit OffsetMap(std::string_view text) : text_(text) {}

  // The original offset of scanned offset `scanned`, at or after the last one asked for.
  std::size_t at(std::uint64_t scanned) {
    while (scanned_ < scanned) {
      if (!droppedAt(original_)) ++scanned_;
      ++original_;
    }
    return original_;
  }
  // Whether the byte at `offset` is a carriage return the scanner dropped.
  bool droppedAt(std::size_t offset) const {
    return offset + 1 < text_.size() && text_[offset] == '\r' && text_[offset + 1] == '\n';
  }

 private:
  std::string_view text_;
  std::size_t original_ = 0;
  std::uint64_t scanned_ = 0;
};

// Writes the formatted text line by line: the tokens of one line are gathered, then the line
// goes out with its gaps chosen.
class LineFormatter {
 public:
  LineFormatter(std::string_view text, std::string& out) : text_(text), out_(out) {}

  void add(const Token& token) {
    line_.push_back(token);
    if (isLineEnd(token.code)) flush();
  }

 private:
  void flush() {
    const bool verbatim = keepsLayout();
    int depth = 0;
    std::size_t previousEnd = lineStart_;
    const Token* previous = nullptr;
    for (const Token& token : line_) {
      std::string_view gap = text_.substr(previousEnd, token.start - previousEnd);
      if (verbatim || !allBlanks(gap)) {
        out_ += gap;
      } else {
        out_ += canonicalGap(previous, token, depth);
      }
      out_ += text_.substr(token.start, token.end - token.start);
      if (token.code == '(') ++depth;
      if (token.code == ')' && depth > 0) --depth;
      previousEnd = token.end;
      previous = &token;
    }
    lineStart_ = previousEnd;
    line_.clear();
  }

  // Header lines, and lines whose names might turn into a header, are left as they are.
  bool keepsLayout() const {
    for (const Token& token : line_) {
      if (isHeader(token.code)) return true;
      if (token.code == ID && isHeaderWord(text_.substr(token.start, token.end - token.start))) {
        return true;
      }
    }
    return false;
  }

  static bool allBlanks(std::string_view gap) {
    for (char c : gap) {
      if (!isBlank(c)) return false;
    }
    return true;
  }

  // The gap before `token`; `previous` is null at the start of the line. Where it is "" the
  // two tokens can never run together: one of them is a single character that starts or
  // continues no longer token.
  std::string_view canonicalGap(const Token* previous, const Token& token, int depth) const {
    if (previous == nullptr || isLineEnd(token.code)) return "";
    const int left = previous->code;
    const int right = token.code;
    if (inHexConstant(left, right)) {
      return text_.substr(previous->end, token.start - previous->end);
    }
    if (right == ':' || right == ',' || right == ')' || right == ']') return "";
    if (right == '(' || right == '[') return "";
    if (left == '(' || left == '[' || left == '!') return "";
    if (depth > 0 && (left == '-' || right == '-')) return "";
    return " ";
  }

  std::string_view text_;
  std::string& out_;
  std::vector<Token> line_;
  std::size_t lineStart_ = 0;
};

FormatResult refusedAt(TextPosition position, std::string message) {
  FormatResult result;
  result.line = position.line;
  result.column = position.column;
  result.message = std::move(message);
  return result;
}

// The first syntax error of the program, when it has one.
bool firstSyntaxError(std::string_view text, FormatResult& refusal) {
  ReportBuilder store;
  DeclarationTable declarations;
  std::ostream silent(nullptr);
  const int status = parseProgram(store, ProgramSource::fromText(text), declarations, silent);
  const auto& errors = store.source.syntaxErrors;
  if (errors.empty()) {
    if (status == 0 && !store.syntaxErrors) return false;
    refusal = refusedAt(store.source.text.endOfText(), "the program could not be parsed");
    return true;
  }
  const SyntaxErrorRecord& first = errors.front();
  TextPosition position =
      first.atEnd ? store.source.text.endOfText() : store.source.text.position(first.offset);
  refusal = refusedAt(position, first.message);
  return true;
}

std::string layOut(std::string_view text) {
  SymbolTable symbols;
  std::ostream silent(nullptr);
  const ProgramSource source = ProgramSource::fromText(text);
  Scanner scanner(source, silent, symbols);
  OffsetMap offsets(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 16);
  LineFormatter lines(text, out);
  for (;;) {
    const int code = scanner.next();
    // A line feed's carriage return, which the scanner drops, maps to the line end's start.
    const std::size_t start = offsets.at(scanner.tokenOffset());
    const std::size_t end = offsets.at(scanner.tokenOffset() + scanner.tokenLength());
    lines.add(Token{code, start, end});
    if (code == 0) break;
  }
  return out;
}

}  // namespace

FormatResult formatProgram(std::string_view text) {
  FormatResult result;
  try {
    if (firstSyntaxError(text, result)) return result;
    result.text = layOut(text);
    result.ok = true;
  } catch (const ScannerFailure& failure) {
    return refusedAt(TextPosition{}, failure.what());
  }
  return result;
}

}  // namespace vornix
