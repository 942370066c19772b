/*
 * Answers a hover by asking the index for a symbol at the offset and, failing that, by reading the
 * line for a constant or an operator. For a symbol, hoverAt picks a describe function by kind; it
 * appends to a HoverText, and take hands the text over with the range of the hovered name.
 * Operands draw on the specification, generalized calls on the operator files, and the other kinds
 * on the program's own text. A failed lookup of an operand, micro-operation or operator writes a
 * line saying so.
 */
#include "lsp/features/hover.h"

#include <string>

#include "lsp/features/declaration_location.h"
#include "lsp/features/symbol_lookup.h"
#include "lsp/features/token_hover.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

// Hover text written once, shown as Markdown or as plain text.
class HoverText {
 public:
  explicit HoverText(bool markdown) : markdown_(markdown) {}
  void line(const std::string& text) { text_ += text + "\n"; }
  // A Markdown fence must start on a fresh line, which holds because both append methods end their
  // text with a line feed.
  void code(std::string_view language, std::string_view text) {
    if (markdown_) {
      text_ += "```" + std::string(language) + "\n" + std::string(text) + "\n```\n";
    } else {
      text_ += std::string(text) + "\n";
    }
  }
  // Moves the text out, so it has to be the last call on the object. Trailing line feeds left by
  // the append methods are dropped first.
  Hover take(Range range) {
    while (!text_.empty() && text_.back() == '\n') text_.pop_back();
    return {markdown_, std::move(text_), range};
  }

 private:
  bool markdown_;
  std::string text_;
};

// The result is a view into `path` and is valid only as long as that string. "/a/b.xml" gives
// "b.xml", and a path without a slash is returned whole.
std::string_view fileName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

// `site` may be null; it is used only to name the function that owns a parameter. Parameters and
// constants are shown without their size.
std::string describeDeclaration(const ElementDeclaration& declaration,
                                const DeclarationSite* site) {
  const std::string width = "width " + std::to_string(declaration.width);
  const std::string size = "size " + std::to_string(declaration.size);
  switch (declaration.kind) {
    case ElementKind::Variable:
      return "variable " + declaration.name + ": " + width + ", " + size;
    case ElementKind::Signal:
      return "signal " + declaration.name + ": " + width + ", " + size;
    case ElementKind::InputPort:
      return "port " + declaration.name + ": " + width + ", " + size + ", direction in";
    case ElementKind::OutputPort:
      return "port " + declaration.name + ": " + width + ", " + size + ", direction out";
    case ElementKind::FunctionParameter: {
      std::string owner = site && !site->function.empty() ? " of function " + site->function : "";
      return "parameter " + declaration.name + owner + ": " + width;
    }
    default:
      return "constant " + declaration.name + ": " + width;
  }
}

void describeOperand(HoverText& hover, const CheckEnvironment& environment,
                     const std::string& name) {
  // Checked before the lookup so that a missing specification is not reported as an undeclared
  // name.
  if (!environment.usable()) {
    hover.line(name + ": no specification is in use");
    return;
  }
  const ElementDeclaration* declaration = environment.declarations.findDeclaration(name);
  if (!declaration) {
    hover.line(name + " is not declared in " +
               std::string(fileName(environment.specificationPath)));
    return;
  }
  auto site = environment.declarationSites.find(name);
  const DeclarationSite* found =
      site == environment.declarationSites.end() ? nullptr : &site->second;
  hover.line(describeDeclaration(*declaration, found));
  // A declaration without a recorded site still gets its description, but no tag and no line
  // number.
  if (!found) return;
  TextSpan tag = startTagSpan(environment.specificationText, *found);
  // The span is empty when the text does not match the site. The tag is then left out, while the
  // recorded row is still given.
  if (tag.end > tag.begin) {
    hover.code(
        "xml",
        std::string_view(environment.specificationText).substr(tag.begin, tag.end - tag.begin));
  }
  hover.line(std::string(fileName(environment.specificationPath)) + ", line " +
             std::to_string(found->row));
}

// Returns a view into the document's text, so it must be used before that text changes.
std::string_view elementText(const OpenDocument& document, const IndexedElement& element) {
  return std::string_view(document.text.text())
      .substr(element.span.begin, element.span.end - element.span.begin);
}

void describeOperation(HoverText& hover, const OpenDocument& document, const std::string& name) {
  auto definitions = definitionsOf(document.index, SymbolKind::Operation, name);
  if (definitions.empty()) {
    hover.line("micro-operation " + name + " is not defined in this program");
    return;
  }
  // Shows the last definition, the same one that definitionAt leads to.
  hover.code("", elementText(document, *definitions.back()));
}

// Separates three outcomes: the operator has a file, no library folder is known at all, or the
// folder is known but lacks this operator.
void describeOperator(HoverText& hover, const CheckEnvironment& environment,
                      const std::string& name) {
  auto file = environment.operators.files.find(name);
  if (file != environment.operators.files.end()) {
    hover.line("generalized operator " + name + ": " + file->second);
  } else if (environment.operators.library.folder.empty()) {
    hover.line("generalized operator " + name + ": no \"general\" folder was found");
  } else {
    hover.line("generalized operator " + name + ": not in " + environment.operators.library.folder);
  }
}

void describeElement(HoverText& hover, const OpenDocument& document, SymbolKind kind,
                     const std::string& name) {
  // A name defined more than once gets one code block for each definition.
  for (const IndexedElement* element : definitionsOf(document.index, kind, name)) {
    hover.code("", elementText(document, *element));
  }
}

// A constant or an operator at `offset`: what the language makes of it.
std::optional<Hover> tokenHover(const OpenDocument& document, std::size_t offset,
                                PositionEncoding encoding, bool markdown) {
  const std::string_view text = document.text.text();
  if (offset >= text.size()) return std::nullopt;
  // Without an earlier line feed rfind gives npos, and adding 1 wraps it to 0, the start of the
  // text. Offset 0 is handled apart because 0 - 1 would make rfind search the whole text and find
  // its last line feed.
  const std::size_t lineStart = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
  std::size_t lineEnd = text.find('\n', offset);
  if (lineEnd == std::string_view::npos) lineEnd = text.size();
  const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
  // The offset passed in and the bounds returned are relative to the line, so lineStart is added
  // back for the range: bounds 4 to 6 on a line starting at 20 become 24 to 26.
  std::optional<TokenMeaning> meaning = constantOrOperatorAt(line, offset - lineStart);
  if (!meaning) return std::nullopt;
  HoverText hover(markdown);
  hover.line(meaning->text);
  return hover.take(
      rangeOf(document.text, {lineStart + meaning->begin, lineStart + meaning->end}, encoding));
}

}  // namespace

std::optional<Hover> hoverAt(const OpenDocument& document, std::size_t offset,
                             PositionEncoding encoding, bool markdown) {
  std::optional<SymbolAt> symbol = symbolAt(document.index, offset);
  // Constants and operators are tried only where the index has no symbol, so an indexed name takes
  // precedence.
  if (!symbol) return tokenHover(document, offset, encoding, markdown);
  const std::string name(symbol->name);
  HoverText hover(markdown);
  switch (symbol->kind) {
    case SymbolKind::Operand:
      describeOperand(hover, *document.environment, name);
      break;
    case SymbolKind::Operation:
      describeOperation(hover, document, name);
      break;
    case SymbolKind::GeneralizedCall:
      describeOperator(hover, *document.environment, name);
      break;
    case SymbolKind::Instruction:
    case SymbolKind::Condition:
      describeElement(hover, document, symbol->kind, name);
      break;
  }
  // The range covers the hovered occurrence, not the definition that the text describes.
  return hover.take(rangeOf(document.text, symbol->span, encoding));
}

}  // namespace vornix
