/*
 * Builds the rule list and the explanation of one rule from the rule table. The list measures the
 * ids first and then pads its columns. The explanation wraps its prose, but only indents the
 * example and its finding, so their line breaks stay as written.
 */
#include "driver/rule_listing.h"

#include <algorithm>
#include <string_view>

namespace vornix {
namespace {

constexpr std::size_t kTextWidth = 79;
constexpr std::string_view kIndent = "    ";

// `text` as lines of at most kTextWidth columns (a longer word stands alone), each ended.
std::string wrapped(std::string_view text) {
  std::string out;
  std::size_t lineLength = 0;
  while (!text.empty()) {
    std::size_t blank = text.find(' ');
    std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // Several blanks in a row give empty words; skipping them leaves one blank between words.
    if (word.empty()) continue;
    // The 1 is the joining blank: after 70 columns a word of 8 still fits, at exactly 79, and one
    // of 9 starts a new line. The test for 0 keeps an overlong first word from leaving an empty
    // line above it.
    if (lineLength > 0 && lineLength + 1 + word.size() > kTextWidth) {
      out += '\n';
      lineLength = 0;
    }
    if (lineLength > 0) {
      out += ' ';
      ++lineLength;
    }
    out += word;
    lineLength += word.size();
  }
  return out + '\n';
}

// Every line of `text` (which ends with a line end) indented.
std::string indented(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // Empty lines stay empty, without trailing blanks.
    if (!line.empty()) out += kIndent;
    out += line;
    out += '\n';
  }
  return out;
}

std::string padded(std::string_view text, std::size_t width) {
  std::string out(text);
  // The max keeps resize from cutting a text longer than the column.
  out.resize(std::max(width, text.size()), ' ');
  return out;
}

}  // namespace

std::string ruleListText() {
  std::size_t idWidth = 0;
  for (const RuleRow& row : ruleTable()) idWidth = std::max(idWidth, row.id.size());
  std::string text;
  for (const RuleRow& row : ruleTable()) {
    text += padded(row.id, idWidth + 2);
    // The column is 9 wide; a severity name longer than "warning" would push its summary out of
    // line.
    text += padded(severityName(row.severity), std::string_view("warning").size() + 2);
    text += row.summary;
    text += '\n';
  }
  return text;
}

std::string ruleExplanationText(Rule rule) {
  const RuleRow& row = ruleRow(rule);
  std::string heading(row.id);
  heading += " (";
  heading += severityName(row.severity);
  heading += "): ";
  heading += row.summary;
  std::string text = wrapped(heading);
  text += '\n';
  text += wrapped(row.description);
  text += '\n';
  // The lead-in is joined before wrapping so that it counts towards the first line's width.
  text += wrapped("To resolve it: " + std::string(row.help));
  text += row.subject == RuleSubject::Specification
              ? "\nExample, a specification file loaded as cpu.spec:\n\n"
              : "\nExample, checked against examples/cpu/cpu.spec as prog.txt:\n\n";
  text += indented(row.example);
  text += "\ngives\n\n";
  text += indented(row.exampleFinding);
  text += '\n';
  return text;
}

}  // namespace vornix
