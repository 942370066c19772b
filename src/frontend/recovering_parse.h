#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "frontend/line_repair.h"
#include "frontend/parser_stack.h"

namespace vornix {

class DeclarationTable;
class ReportBuilder;

// The longest run of repairs one recovering parse makes; past it the rest of the text is read
// as the last attempt read it.
constexpr std::size_t kMaxLineRepairs = 100;

// The repair that gets a parse past a syntax error that stopped it at `errorOffset` of `text`
// (carriage returns before line feeds already dropped), given the repairs made so far (in text
// order; the last may be an earlier try at the same line). The line of the error is classed by
// its first word:
//   - a line of the block being read (its name form matches the line or header above): skipped;
//   - an element line whose name form (Y..., y..., x...) starts another block: its header is
//     read before it, after a block-closing blank line when the line above is not blank;
//   - a well-formed header: a blank line is read before it (the block above was not closed);
//   - any other line (a header misspelt, a stray word): when the next line that is not blank
//     is an element line, taken as the header of that line's block; otherwise skipped;
//   - a blank line: skipped.
// A second try at the same line skips it; std::nullopt when there is nothing left to try.
std::optional<LineRepair> nextLineRepair(std::string_view text, std::uint32_t errorOffset,
                                         std::span<const LineRepair> earlier);

// Parses `text` (as written, carriage returns and all) into `store` as the exact parse would, and
// where that parse stops early on a syntax error, again with one more line repaired, until it reads
// to the end (or the repairs run out). `store` holds the last parse, with the syntax error of every
// repaired line among its syntax errors in text order. Writes nothing to any console. Returns the
// last parse's status.
int parseRecovering(ReportBuilder& store, std::string_view text,
                    const DeclarationTable& declarations, const ParserStackLimits& stackLimits);

}  // namespace vornix
