/*
 * Gets a parse past syntax errors by parsing the whole text again with a growing list of line
 * repairs. Each attempt fills a throwaway store; where it stops early, the line at fault and its
 * neighbours are classified to choose which tokens to inject and which text to drop. Once no
 * further repair is made, a last parse fills the caller's store and the errors of the repaired
 * lines are merged into it. Offsets count the text with carriage returns before line feeds
 * removed.
 */
#include "frontend/recovering_parse.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/report_builder.h"
#include "frontend/check_program.h"
#include "frontend/program_source.h"
#include "parser.hpp"

namespace vornix {
namespace {

enum class LineKind : std::uint8_t { Blank, Element, Header, Other };

// One line of the text: where it starts, where its line feed (or the end) is, and its class.
struct TextLine {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  LineKind kind = LineKind::Other;
  int header = 0;  // the header token of its block (element and header lines)
};

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The header token of the block whose elements are named with `lead` (Y, y, x); 0 for others.
int headerOfNameForm(char lead) {
  switch (lead) {
    case 'Y':
      return MICRO_INST_HEADER;
    case 'y':
      return MICRO_OPER_HEADER;
    case 'x':
      return LOGICAL_COND_HEADER;
    default:
      return 0;
  }
}

// Matches by prefix, case and single blank included, so text may follow the words; "micro
// operations" gives 0 and its line is classed as Other.
int headerOfWords(std::string_view words) {
  if (words.starts_with("Micro Instructions")) return MICRO_INST_HEADER;
  if (words.starts_with("Micro Operations")) return MICRO_OPER_HEADER;
  if (words.starts_with("Logical Conditions")) return LOGICAL_COND_HEADER;
  return 0;
}

TextLine classify(std::string_view text, std::uint32_t start, std::uint32_t end) {
  TextLine line{start, end, LineKind::Other, 0};
  std::string_view words = text.substr(start, end - start);
  // On a line of blanks only, find_first_not_of returns npos; the minimum turns that into the
  // whole length, as remove_prefix must not go past the end.
  words.remove_prefix(std::min(words.size(), words.find_first_not_of(" \t")));
  if (words.empty()) {
    line.kind = LineKind::Blank;
  } else if (words.size() > 1 && headerOfNameForm(words[0]) != 0 && isDigit(words[1])) {
    line.kind = LineKind::Element;
    line.header = headerOfNameForm(words[0]);
  } else if (int header = headerOfWords(words); header != 0) {
    line.kind = LineKind::Header;
    line.header = header;
  }
  return line;
}

std::uint32_t lineEnd(std::string_view text, std::uint32_t from) {
  std::size_t feed = text.find('\n', from);
  return static_cast<std::uint32_t>(feed == std::string_view::npos ? text.size() : feed);
}

TextLine lineAt(std::string_view text, std::uint32_t offset) {
  offset = std::min(offset, static_cast<std::uint32_t>(text.size()));
  std::size_t feed = offset == 0 ? std::string_view::npos : text.rfind('\n', offset - 1);
  std::uint32_t start = feed == std::string_view::npos ? 0 : static_cast<std::uint32_t>(feed + 1);
  return classify(text, start, lineEnd(text, start));
}

// The nearest line above `line` that is not blank; a blank line when there is none.
TextLine lineAbove(std::string_view text, const TextLine& line, bool& blankBetween) {
  blankBetween = false;
  TextLine above{0, 0, LineKind::Blank, 0};
  std::uint32_t start = line.start;
  while (start > 0) {
    above = lineAt(text, start - 1);
    if (above.kind != LineKind::Blank) return above;
    blankBetween = true;
    start = above.start;
  }
  return TextLine{0, 0, LineKind::Blank, 0};
}

TextLine lineBelow(std::string_view text, const TextLine& line) {
  std::uint32_t start = line.end;
  while (start < text.size()) {
    // When the feed is the last byte, start + 1 equals the text size; the line is then empty and
    // Blank, and its end stops the loop.
    TextLine below = classify(text, start + 1, lineEnd(text, start + 1));
    if (below.kind != LineKind::Blank) return below;
    start = below.end;
  }
  return TextLine{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(text.size()),
                  LineKind::Blank, 0};
}

// Past the line's line feed.
std::uint32_t dropEnd(std::string_view text, const TextLine& line) {
  return std::min(line.end + 1, static_cast<std::uint32_t>(text.size()));
}

LineRepair skipLine(std::string_view text, const TextLine& line) {
  return LineRepair{line.start, dropEnd(text, line), {}, 0};
}

// Reads `header` and its line's end at the line's start, after a blank line when `close`.
LineRepair headerAt(const TextLine& line, int header, bool close, std::uint32_t dropUntil) {
  // When dropUntil is the line's own start, nothing is dropped and the line is read after the
  // injected header.
  LineRepair repair{line.start, dropUntil, {}, 0};
  if (close) repair.injected[repair.injectedCount++] = ENTER;
  repair.injected[repair.injectedCount++] = header;
  repair.injected[repair.injectedCount++] = ENTER;
  return repair;
}

LineRepair firstTry(std::string_view text, const TextLine& line) {
  bool blankBetween = false;
  const TextLine above = lineAbove(text, line, blankBetween);
  // At the start of the text, or after a blank line, there is no open block for an extra ENTER to
  // close.
  const bool close = !blankBetween && above.kind != LineKind::Blank;
  switch (line.kind) {
    case LineKind::Blank:
      return skipLine(text, line);
    case LineKind::Element:
      // A failing y3 under y2 has the right header already, so the line itself is skipped. An x1
      // directly under y2 gets ENTER, the condition header and ENTER before it, and stays.
      if (above.header == line.header) return skipLine(text, line);
      return headerAt(line, line.header, close, line.start);
    case LineKind::Header:
      return LineRepair{line.start, line.start, {ENTER}, 1};
    case LineKind::Other:
      break;
  }
  const TextLine below = lineBelow(text, line);
  if (below.kind != LineKind::Element) return skipLine(text, line);
  // The injected header stands in for this line, so its text is dropped.
  return headerAt(line, below.header, close, dropEnd(text, line));
}

// The text as the scanner counts it: each carriage return that directly precedes a line feed
// dropped.
std::string scannedText(std::string_view text) {
  std::string scanned;
  scanned.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    scanned += text[i];
  }
  return scanned;
}

}  // namespace

std::optional<LineRepair> nextLineRepair(std::string_view text, std::uint32_t errorOffset,
                                         std::span<const LineRepair> earlier) {
  const TextLine line = lineAt(text, errorOffset);
  if (earlier.empty() || earlier.back().start < line.start) return firstTry(text, line);
  // Repairs are kept in text order, so an error above the last repaired line ends the search.
  if (earlier.back().start != line.start) return std::nullopt;
  const LineRepair skip = skipLine(text, line);
  const LineRepair& tried = earlier.back();
  // The line has already been skipped; the same repair again would only repeat the attempt.
  if (tried.dropEnd == skip.dropEnd && tried.injectedCount == 0) return std::nullopt;
  return skip;
}

int parseRecovering(ReportBuilder& store, std::string_view written,
                    const DeclarationTable& declarations, const ParserStackLimits& stackLimits) {
  std::ostream silent(nullptr);
  const std::string text = scannedText(written);
  const ProgramSource source = ProgramSource::fromText(text);
  std::vector<LineRepair> repairs;
  std::vector<SyntaxErrorRecord> repairedErrors;
  while (repairs.size() < kMaxLineRepairs) {
    ReportBuilder attempt;
    const int status =
        parseProgram(attempt, source, declarations, silent, stackLimits, ParseMode{true, repairs});
    if (!parseStoppedEarly(attempt, status)) break;
    const SyntaxErrorRecord& stop = attempt.source.syntaxErrors.back();
    // An error at the end of the text has no line left to repair.
    if (stop.atEnd) break;
    std::optional<LineRepair> repair = nextLineRepair(text, stop.offset, repairs);
    if (!repair) break;
    // A second try replaces the first one for that line, so repairs holds one entry per line and
    // repairedErrors keeps the error that first stopped there.
    if (!repairs.empty() && repairs.back().start == repair->start) {
      repairs.back() = *repair;
    } else {
      repairs.push_back(*repair);
      repairedErrors.push_back(stop);
    }
  }
  // This parse is needed even after the limit is reached, since the last repair added has not been
  // tried yet.
  const int status =
      parseProgram(store, source, declarations, silent, stackLimits, ParseMode{true, repairs});
  std::vector<SyntaxErrorRecord>& errors = store.source.syntaxErrors;
  errors.insert(errors.end(), repairedErrors.begin(), repairedErrors.end());
  std::stable_sort(errors.begin(), errors.end(),
                   [](const SyntaxErrorRecord& a, const SyntaxErrorRecord& b) {
                     // Orders by offset with errors at the end last: 40, end, 10 becomes 10, 40,
                     // end. Equal entries keep their order, those of the last parse first.
                     return !a.atEnd && (b.atEnd || a.offset < b.offset);
                   });
  return status;
}

}  // namespace vornix
