#include "lsp/features/token_hover.h"

#include <array>
#include <utility>

#include "common/text.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isNameCharacter(char c) {
  return isDigit(c) || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The operators, longest first where one begins another.
constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kOperators{{
    {":=",
     "assignment: the target takes the value on the right when the micro-instruction "
     "runs; all micro-operations of one micro-instruction take effect together"},
    {"&&", "logical and of the two operands, bit by bit"},
    {"||", "logical or of the two operands, bit by bit"},
    {"\\=", "comparison: not equal"},
    {"<=", "comparison: less than or equal"},
    {">=", "comparison: greater than or equal"},
    {"+", "addition of the two operands"},
    {"-", "subtraction of the right operand from the left"},
    {"^", "exclusive or of the two operands, bit by bit"},
    {"!", "negation of the operand that follows"},
    {"<", "comparison: less than"},
    {">", "comparison: greater than"},
    {"=", "comparison: equal (in a micro-instruction, the list of its micro-operations follows)"},
}};

std::string constantText(std::string_view token, ElementKind kind) {
  const std::size_t length = kind == ElementKind::HexConstant ? token.size() - 3 : token.size();
  const std::string width = std::to_string(constantWidth(length, kind));
  const std::string shown(token);
  switch (kind) {
    case ElementKind::HexConstant:
      return "hexadecimal constant " + shown + ": width " + width + ", 4 bits for each of its " +
             std::to_string(length) + " digits";
    case ElementKind::BinaryConstant:
      return "binary constant " + shown + ": width " + width +
             ", one bit for each character between the quotes";
    default:
      return "decimal constant " + shown + ": width " + width +
             ", as every decimal constant whatever its value; assigning 0 fits any target";
  }
}

// x"0f" or "0101" around `column`: the quoted text's bounds.
std::optional<TokenMeaning> quotedConstantAt(std::string_view line, std::size_t column) {
  std::size_t open = line.rfind('"', column);
  if (open == std::string_view::npos) return std::nullopt;
  // The quote at `column` may close a constant: then its opening quote is further left.
  if (open == column && open > 0) {
    const std::size_t before = line.rfind('"', open - 1);
    if (before != std::string_view::npos) open = before;
  }
  const std::size_t close = line.find('"', open + 1);
  if (close == std::string_view::npos || close < column) return std::nullopt;
  const std::string_view inside = line.substr(open + 1, close - open - 1);
  const bool hex = open > 0 && (line[open - 1] == 'x' || line[open - 1] == 'X') &&
                   (open < 2 || !isNameCharacter(line[open - 2]));
  if (hex) {
    for (char c : inside) {
      if (!isHexDigit(c)) return std::nullopt;
    }
    const std::string_view token = line.substr(open - 1, close - open + 2);
    return TokenMeaning{open - 1, close + 1, constantText(token, ElementKind::HexConstant)};
  }
  for (char c : inside) {
    if (c != '0' && c != '1' && c != '|') return std::nullopt;
  }
  const std::string_view token = line.substr(open, close - open + 1);
  return TokenMeaning{open, close + 1, constantText(token, ElementKind::BinaryConstant)};
}

// A run of digits that stands alone: not part of a name, not a bit number in x(7) or x(7-0).
std::optional<TokenMeaning> decimalAt(std::string_view line, std::size_t column) {
  std::size_t begin = column;
  while (begin > 0 && isDigit(line[begin - 1])) --begin;
  std::size_t end = column;
  while (end < line.size() && isDigit(line[end])) ++end;
  if (begin > 0 && (isNameCharacter(line[begin - 1]) || line[begin - 1] == '('))
    return std::nullopt;
  if (end < line.size() && (line[end] == ')' || isNameCharacter(line[end]))) return std::nullopt;
  if (begin > 0 && line[begin - 1] == '-' && begin > 1 && isDigit(line[begin - 2])) {
    return std::nullopt;  // the second bound of x(7-0)
  }
  if (end < line.size() && line[end] == '-' && end + 1 < line.size() && isDigit(line[end + 1])) {
    return std::nullopt;  // the first bound
  }
  return TokenMeaning{begin, end,
                      constantText(line.substr(begin, end - begin), ElementKind::DecimalConstant)};
}

std::optional<TokenMeaning> operatorAt(std::string_view line, std::size_t column) {
  for (const auto& [text, meaning] : kOperators) {
    const std::size_t from = column + 1 >= text.size() ? column + 1 - text.size() : 0;
    for (std::size_t start = from; start <= column; ++start) {
      if (line.substr(start, text.size()) != text) continue;
      return TokenMeaning{start, start + text.size(),
                          "operator " + std::string(text) + ": " + std::string(meaning)};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<TokenMeaning> constantOrOperatorAt(std::string_view line, std::size_t column) {
  if (column >= line.size()) return std::nullopt;
  const char c = line[column];
  const bool hexLead =
      (c == 'x' || c == 'X') && column + 1 < line.size() && line[column + 1] == '"';
  if (c == '"' || isHexDigit(c) || c == '|' || hexLead) {
    if (auto quoted = quotedConstantAt(line, hexLead ? column + 1 : column)) return quoted;
  }
  if (isDigit(c)) return decimalAt(line, column);
  if (isNameCharacter(c) || c == ' ' || c == '\t') return std::nullopt;
  return operatorAt(line, column);
}

}  // namespace vornix
