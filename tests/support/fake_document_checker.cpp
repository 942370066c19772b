#include "support/fake_document_checker.h"

#include <cctype>
#include <optional>

#include "common/nearest_name.h"
#include "common/text.h"
#include "lsp/workspace/check_environment.h"

namespace vornix::testing {
namespace {

bool isNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct Word {
  std::size_t begin;  // offsets within the line
  std::size_t end;
};

// Reads one program; offsets are of the whole text, lines and columns from 1.
class LineReader {
 public:
  LineReader(const std::string& path, const std::string& relatedFile, std::string_view text,
             const CheckEnvironment& environment)
      : path_(path),
        relatedFile_(relatedFile.empty() ? path : relatedFile),
        text_(text),
        environment_(environment) {}

  DocumentAnalysis read() {
    DocumentIndex index = readIndex();
    analysis_.buildIndex = [index]() { return index; };
    return std::move(analysis_);
  }

 private:
  DocumentIndex readIndex() {
    std::size_t lineStart = 0;
    for (lineNumber_ = 1; lineStart <= text_.size(); ++lineNumber_) {
      std::size_t newline = text_.find('\n', lineStart);
      std::size_t end = newline == std::string_view::npos ? text_.size() : newline;
      lineStart_ = lineStart;
      line_ = text_.substr(lineStart, end - lineStart);
      if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
      readLine();
      if (newline == std::string_view::npos) break;
      lineStart = newline + 1;
    }
    return std::move(index_);
  }

  void readLine() {
    std::size_t first = line_.find_first_not_of(" \t");
    if (first == std::string_view::npos) return;
    if (startHeader(first)) return;
    if (index_.blocks.empty()) return syntaxError(first);
    IndexedBlock& block = index_.blocks.back();
    const char lead = block.kind == SymbolKind::Instruction ? 'Y'
                      : block.kind == SymbolKind::Operation ? 'y'
                                                            : 'x';
    std::optional<Word> name = elementName(first, lead);
    std::size_t separator = name ? line_.find_first_not_of(" \t", name->end) : 0;
    const char wanted = block.kind == SymbolKind::Instruction ? '=' : ':';
    if (!name || separator == std::string_view::npos || line_[separator] != wanted) {
      return syntaxError(first);
    }
    std::size_t last = line_.find_last_not_of(" \t");
    const std::string written(line_.substr(name->begin, name->end - name->begin));
    block.elements.push_back(
        {written, lowerCopy(written), span({name->begin, last + 1}), span(*name)});
    block.span.end = lineStart_ + last + 1;
    readBody(block.kind, block.elements.back().name, separator + 1);
  }

  bool startHeader(std::size_t first) {
    static constexpr std::pair<std::string_view, SymbolKind> kHeaders[] = {
        {"Micro Instructions", SymbolKind::Instruction},
        {"Micro Operations", SymbolKind::Operation},
        {"Logical Conditions", SymbolKind::Condition}};
    for (const auto& [header, kind] : kHeaders) {
      if (line_.compare(first, header.size(), header) != 0) continue;
      TextSpan headerSpan = span({first, line_.find_last_not_of(" \t") + 1});
      index_.blocks.push_back({kind, headerSpan, headerSpan, {}});
      return true;
    }
    return false;
  }

  std::optional<Word> elementName(std::size_t first, char lead) const {
    if (line_[first] != lead) return std::nullopt;
    std::size_t end = first + 1;
    while (end < line_.size() && std::isdigit(static_cast<unsigned char>(line_[end]))) ++end;
    if (end == first + 1 || (end < line_.size() && isNameCharacter(line_[end]))) {
      return std::nullopt;
    }
    return Word{first, end};
  }

  std::vector<Word> words(std::size_t from) const {
    std::vector<Word> found;
    for (std::size_t at = from; at < line_.size();) {
      char c = line_[at];
      if (c == '"') {  // binary and hexadecimal constants hold no names
        std::size_t close = line_.find('"', at + 1);
        at = close == std::string_view::npos ? line_.size() : close + 1;
      } else if (c == 'x' && at + 1 < line_.size() && line_[at + 1] == '"') {
        ++at;
      } else if (isNameStart(c)) {
        std::size_t end = at;
        while (end < line_.size() && isNameCharacter(line_[end])) ++end;
        found.push_back({at, end});
        at = end;
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        while (at < line_.size() && isNameCharacter(line_[at])) ++at;
      } else {
        ++at;
      }
    }
    return found;
  }

  void readBody(SymbolKind kind, const std::string& element, std::size_t from) {
    std::vector<Word> names = words(from);
    if (kind == SymbolKind::Instruction) {
      for (const Word& word : names) use(SymbolKind::Operation, word);
      reportRepeats(element, names);
      return;
    }
    bool assignment = line_.find(":=", from) != std::string_view::npos;
    if (kind == SymbolKind::Operation && !assignment && names.size() == 1) {
      std::string name = use(SymbolKind::GeneralizedCall, names.front());
      if (!environment_.operators.library.contains(name)) {
        report(Rule::UnknownOperator, element, "unrecognized generalized operator '" + name + "'",
               names.front());
        NearestName nearest(name);
        for (const std::string& known : environment_.operators.library.operators) {
          nearest.offer(known);
        }
        analysis_.findings.back().suggestion = nearest.nearest().value_or("");
      }
      return;
    }
    for (const Word& word : names) {
      std::string name = use(SymbolKind::Operand, word);
      if (!environment_.declarations.findDeclaration(name)) {
        report(Rule::UnrecognizedName, element, "unrecognized name '" + name + "'", word);
        NearestName nearest(name);
        for (const auto& [key, declaration] : environment_.declarations.entries()) {
          nearest.offer(key);
        }
        analysis_.findings.back().suggestion = nearest.nearest().value_or("");
      } else if (std::isupper(static_cast<unsigned char>(line_[word.begin]))) {
        report(Rule::WidthConstant, element, "'" + name + "' is written in capitals", word);
      }
    }
  }

  // A micro-operation listed twice races with itself: one finding with both places.
  void reportRepeats(const std::string& element, const std::vector<Word>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (std::size_t j = i + 1; j < names.size(); ++j) {
        std::string_view first = line_.substr(names[i].begin, names[i].end - names[i].begin);
        if (first != line_.substr(names[j].begin, names[j].end - names[j].begin)) continue;
        report(Rule::Race, element, "race condition in Micro Operations: " + std::string(first),
               names[i]);
        for (const Word& word : {names[i], names[j]}) {
          analysis_.findings.back().related.push_back(
              {relatedFile_, rangeOf(word), "micro-operation " + std::string(first)});
        }
        return;
      }
    }
  }

  std::string use(SymbolKind kind, const Word& word) {
    std::string name = lowerCopy(line_.substr(word.begin, word.end - word.begin));
    index_.uses.push_back({kind, name, span(word)});
    return name;
  }

  void syntaxError(std::size_t first) {
    report(Rule::Syntax, "", "parse error", {first, line_.find_last_not_of(" \t") + 1});
  }

  void report(Rule rule, const std::string& element, std::string message, const Word& word) {
    Finding finding;
    finding.rule = rule;
    finding.severity = defaultSeverity(rule);
    finding.element = element;
    finding.message = std::move(message);
    finding.file = path_;
    finding.range = rangeOf(word);
    analysis_.findings.push_back(std::move(finding));
  }

  SourceRange rangeOf(const Word& word) const {
    auto line = static_cast<std::uint32_t>(lineNumber_);
    return {line, static_cast<std::uint32_t>(word.begin + 1), line,
            static_cast<std::uint32_t>(word.end + 1)};
  }

  TextSpan span(const Word& word) const { return {lineStart_ + word.begin, lineStart_ + word.end}; }

  const std::string& path_;
  const std::string& relatedFile_;
  std::string_view text_;
  const CheckEnvironment& environment_;
  DocumentAnalysis analysis_;
  DocumentIndex index_;
  std::size_t lineNumber_ = 0;
  std::size_t lineStart_ = 0;
  std::string_view line_;
};

}  // namespace

DocumentAnalysis FakeDocumentChecker::analyze(const std::string& path, std::string_view text,
                                              const CheckEnvironment& environment) {
  ++checks;
  return LineReader(path, relatedFile, text, environment).read();
}

}  // namespace vornix::testing
