#include "report/baseline.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ostream>

namespace vornix {
namespace {

constexpr char kHeader[] =
    "# Vornix baseline: one known finding a line (rule, element, "
    "occurrence, line text, message)";
constexpr char kProgramsHeader[] =
    "# Vornix baseline: one known finding a line (program, rule, element, "
    "occurrence, line text, message)";
constexpr std::size_t kFields = 5;

void appendEscaped(std::string& out, std::string_view field) {
  for (char c : field) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// A byte of a name or a number; a byte of a UTF-8 character counts as one.
bool isWordByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return std::isalnum(byte) || c == '_' || byte >= 0x80;
}

// The line as the formatter's layout and the user's both read: blanks between two words (names,
// numbers) made one space, all other blanks dropped, so that "acc:=acc+1" and "acc := acc + 1"
// are one text while "y1 y2" stays apart from "y1y2".
std::string collapsedBlanks(std::string_view line) {
  std::string text;
  bool blank = false;
  for (char c : line) {
    if (isBlank(c)) {
      blank = !text.empty();
      continue;
    }
    if (blank && isWordByte(text.back()) && isWordByte(c)) text += ' ';
    blank = false;
    text += c;
  }
  return text;
}

std::size_t countFields(std::string_view line) {
  return static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
}

}  // namespace

std::optional<Baseline> Baseline::parse(std::string_view text, std::string& error) {
  Baseline baseline;
  std::size_t number = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const std::size_t fields = countFields(line);
    if (fields != kFields && fields != kFields + 1) {
      error = "line " + std::to_string(number) + " is not a baseline entry";
      return std::nullopt;
    }
    baseline.known_.emplace(line);
  }
  return baseline;
}

std::string FingerprintCounter::next(const Finding& finding, std::string_view lineText) {
  const std::string line = collapsedBlanks(lineText);
  std::string identity(ruleId(finding.rule));
  identity += '\t';
  appendEscaped(identity, finding.element);
  identity += '\t';
  appendEscaped(identity, line);
  identity += '\t';
  appendEscaped(identity, finding.message);
  const std::uint32_t occurrence = ++seen_[identity];

  std::string fingerprint(ruleId(finding.rule));
  fingerprint += '\t';
  appendEscaped(fingerprint, finding.element);
  fingerprint += '\t';
  fingerprint += std::to_string(occurrence);
  fingerprint += '\t';
  appendEscaped(fingerprint, line);
  fingerprint += '\t';
  appendEscaped(fingerprint, finding.message);
  return fingerprint;
}

std::string fingerprintDigest(std::string_view fingerprint) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a, 64 bits
  for (unsigned char c : fingerprint) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

bool Baseline::contains(std::string_view program, const std::string& fingerprint) const {
  return contains(fingerprint) || contains(programEntry(program, fingerprint));
}

std::string programEntry(std::string_view program, std::string_view fingerprint) {
  std::string entry;
  entry.reserve(program.size() + fingerprint.size() + 1);
  appendEscaped(entry, program);
  entry += '\t';
  entry += fingerprint;
  return entry;
}

void writeBaseline(std::ostream& out, std::vector<std::string> fingerprints, BaselineForm form) {
  std::sort(fingerprints.begin(), fingerprints.end());
  out << (form == BaselineForm::OneProgram ? kHeader : kProgramsHeader) << '\n';
  for (const std::string& fingerprint : fingerprints) out << fingerprint << '\n';
}

}  // namespace vornix
