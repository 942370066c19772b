/*
 * Works out what kind of text the cursor stands in and collects the names that fit there.
 * completionAt bounds the offset, placeAt compares the nearest block headers above the cursor's
 * line and looks at the line up to the cursor, and the resulting Place selects which add functions
 * append to one vector. Micro-operations are scanned from the program text, while declarations and
 * operators come from the document's environment. The partly typed name is not used to filter the
 * items.
 */
#include "lsp/features/completion.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "specification/element_declaration.h"

namespace vornix {
namespace {

constexpr std::string_view kInstructionHeader = "Micro Instructions";
constexpr std::string_view kOperationHeader = "Micro Operations";
constexpr std::string_view kConditionHeader = "Logical Conditions";

enum class Place { Elsewhere, OperationList, Expression, BareName };

bool isNameCharacter(char c) {
  // The cast is needed because std::isalnum is undefined for negative values, which bytes above
  // 127 have where char is signed.
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// rfind takes the last permitted start of a match, so subtracting the header's length makes the
// match end at or before `limit`. The guard stops that unsigned subtraction from wrapping: an
// 18-character header cannot fit before offset 5.
std::size_t lastBefore(std::string_view text, std::string_view header, std::size_t limit) {
  if (limit < header.size()) return std::string_view::npos;
  return text.rfind(header, limit - header.size());
}

// The search begins one byte before the cursor, so a line end at the cursor itself does not count.
// In "ab\ncd" offset 2 gives 0 and offset 4 gives 3; offset 0 returns early because 0 - 1 would
// wrap.
std::size_t startOfLine(std::string_view text, std::size_t offset) {
  if (offset == 0) return 0;
  std::size_t end = text.find_last_of("\r\n", offset - 1);
  return end == std::string_view::npos ? 0 : end + 1;
}

// Whether `body` (what follows a micro-operation's ":" up to the cursor) is at most one name.
bool isBareName(std::string_view body) {
  while (!body.empty() && isBlank(body.front())) body.remove_prefix(1);
  // An empty body passes too, so the cursor right after "y1:" counts as a bare name. A blank after
  // the name fails the test.
  return std::all_of(body.begin(), body.end(), isNameCharacter);
}

Place placeAt(std::string_view text, std::size_t offset) {
  std::size_t lineStart = startOfLine(text, offset);
  std::string_view prefix = text.substr(lineStart, offset - lineStart);
  // The searches stop at the line's start, so a header on the cursor's own line does not yet open
  // its block.
  std::size_t instructions = lastBefore(text, kInstructionHeader, lineStart);
  std::size_t operations = lastBefore(text, kOperationHeader, lineStart);
  std::size_t conditions = lastBefore(text, kConditionHeader, lineStart);
  // A missing header is npos, the largest size, so a plain a > b would let it win. Here it loses
  // to a header that was found.
  auto latest = [](std::size_t a, std::size_t b) {
    if (a == std::string_view::npos) return false;
    return b == std::string_view::npos || a > b;
  };
  if (latest(conditions, operations) && latest(conditions, instructions)) {
    return prefix.find(':') == std::string_view::npos ? Place::Elsewhere : Place::Expression;
  }
  // Conditions are already ruled out as the nearest header, so comparing the other two settles the
  // block.
  if (latest(operations, instructions)) {
    std::size_t colon = prefix.find(':');
    if (colon == std::string_view::npos) return Place::Elsewhere;
    return isBareName(prefix.substr(colon + 1)) ? Place::BareName : Place::Expression;
  }
  if (instructions != std::string_view::npos && prefix.find('=') != std::string_view::npos) {
    return Place::OperationList;
  }
  return Place::Elsewhere;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// The micro-operations defined in the text ("y<digits>:" at the start of a line of the
// micro-operation block), each with its body.
void addOperations(std::vector<CompletionItem>& items, std::string_view text) {
  std::size_t begin = text.find(kOperationHeader);
  if (begin == std::string_view::npos) return;
  // With no conditions header after the operations header, find gives npos and min turns it into
  // the end of the text.
  std::size_t end = std::min(text.find(kConditionHeader, begin), text.size());
  std::string_view block = text.substr(begin, end - begin);
  std::vector<std::string> seen;
  // Starting at the first line feed skips the rest of the header's line; a block without a line
  // feed yields nothing.
  for (std::size_t at = block.find('\n'); at != std::string_view::npos;) {
    std::size_t next = block.find('\n', at + 1);
    std::string_view line = trimmed(block.substr(
        at + 1, next == std::string_view::npos ? std::string_view::npos : next - at - 1));
    // Advancing before the checks lets each `continue` below move on to the next line.
    at = next;
    // Counting starts after the "y". For "y12 : a := b" it stops at 3, giving the name "y12" and
    // the detail "a := b"; a lone "y" leaves it at 1 and is passed over.
    std::size_t digits = 1;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
      ++digits;
    }
    if (line.empty() || line[0] != 'y' || digits == 1) continue;
    std::string_view rest = trimmed(line.substr(digits));
    if (rest.empty() || rest.front() != ':') continue;
    std::string name(line.substr(0, digits));
    // Of several definitions of one name, the first supplies the detail.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    items.push_back({name, CompletionItemKind::Function, std::string(trimmed(rest.substr(1)))});
  }
}

std::string declarationDetail(const ElementDeclaration& declaration) {
  const std::string width = ", width " + std::to_string(declaration.width);
  switch (declaration.kind) {
    case ElementKind::Variable:
      return "variable" + width;
    case ElementKind::Signal:
      return "signal" + width;
    case ElementKind::InputPort:
      return "input port" + width;
    case ElementKind::OutputPort:
      return "output port" + width;
    // Whatever is not listed above is called a parameter, so constant kinds have to be filtered
    // out first, as addDeclarations does.
    default:
      return "parameter" + width;
  }
}

void addDeclarations(std::vector<CompletionItem>& items, const CheckEnvironment& environment) {
  for (const auto& [name, declaration] : environment.declarations.entries()) {
    if (isConstantKind(declaration->kind)) continue;
    items.push_back({name, CompletionItemKind::Variable, declarationDetail(*declaration)});
  }
}

void addOperators(std::vector<CompletionItem>& items, const CheckEnvironment& environment) {
  for (const auto& [name, file] : environment.operators.files) {
    items.push_back({name, CompletionItemKind::Module, file});
  }
}

}  // namespace

std::vector<CompletionItem> completionAt(const OpenDocument& document, std::size_t offset) {
  std::string_view text = document.text.text();
  offset = std::min(offset, text.size());
  std::vector<CompletionItem> items;
  switch (placeAt(text, offset)) {
    case Place::OperationList:
      addOperations(items, text);
      break;
    case Place::BareName:
      addOperators(items, *document.environment);
      // A single name may still turn out to be an operand, so the declared elements are offered
      // after the operators.
      [[fallthrough]];
    case Place::Expression:
      addDeclarations(items, *document.environment);
      break;
    case Place::Elsewhere:
      break;
  }
  return items;
}

}  // namespace vornix
