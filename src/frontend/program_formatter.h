#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornix {

// The outcome of formatting one micro-program: the text in the canonical layout, or why the
// program was refused (its first syntax error, or a fatal scanner error) and where.
struct FormatResult {
  bool ok = false;
  std::string text;  // the formatted program when ok
  // When refused: the first error's position (line and column from 1, columns in bytes) and
  // its message as the console words it.
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::string message;
};

// Lays a micro-program out canonically. Only the blanks between two tokens of one line change:
// none at the start and the end of a line, none before ':', ',', ')' and ']', after '(', '[' and
// '!' and around '-' inside parentheses, one elsewhere (around '=', ':=', the operators and
// between names). Header lines, the text the scanner copies to the console (the condition
// header's words, the inside of a hexadecimal constant) and line ends stay as written, and a
// gap is only ever narrowed where the two tokens cannot run together, so the scanner reads the
// same tokens from the result. A program with a syntax error or a character that cannot start
// a token is refused. Pure and reentrant: each call owns its scanner and parser.
FormatResult formatProgram(std::string_view text);

}  // namespace vornix
