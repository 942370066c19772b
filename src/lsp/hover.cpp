#include "lsp/hover.h"

#include <string>

#include "common/text.h"
#include "lsp/declaration_location.h"
#include "lsp/protocol_types.h"
#include "lsp/symbol_lookup.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

// Hover text written once, shown as Markdown or as plain text.
class HoverText {
 public:
  explicit HoverText(bool markdown) : markdown_(markdown) {}
  void line(const std::string& text) { text_ += text + "\n"; }
  void code(std::string_view language, std::string_view text) {
    if (markdown_) {
      text_ += "```" + std::string(language) + "\n" + std::string(text) + "\n```\n";
    } else {
      text_ += std::string(text) + "\n";
    }
  }
  nlohmann::json contents() const {
    std::string value = text_;
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return {{"kind", markdown_ ? "markdown" : "plaintext"}, {"value", value}};
  }

 private:
  bool markdown_;
  std::string text_;
};

std::string_view fileName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string_view(path)
                                    : std::string_view(path).substr(slash + 1);
}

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
  if (!found) return;
  TextSpan tag = startTagSpan(environment.specificationText, *found);
  if (tag.end > tag.begin) {
    hover.code(
        "xml",
        std::string_view(environment.specificationText).substr(tag.begin, tag.end - tag.begin));
  }
  hover.line(std::string(fileName(environment.specificationPath)) + ", line " +
             std::to_string(found->row));
}

std::string_view elementText(const OpenDocument& document, const IndexedElement& element) {
  return std::string_view(document.text.text())
      .substr(element.span.begin, element.span.end - element.span.begin);
}

void describeOperation(HoverText& hover, const OpenDocument& document, const std::string& name) {
  auto definitions = operationDefinitions(document.index, name);
  if (definitions.empty()) {
    hover.line("micro-operation " + name + " is not defined in this program");
    return;
  }
  hover.code("", elementText(document, *definitions.back()));
}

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

void describeElement(HoverText& hover, const OpenDocument& document, BlockKind kind,
                     const std::string& name) {
  for (const IndexedBlock& block : document.index.blocks) {
    if (block.kind != kind) continue;
    for (const IndexedElement& element : block.elements) {
      if (lowerCopy(element.name) == name) hover.code("", elementText(document, element));
    }
  }
}

}  // namespace

nlohmann::json hoverAt(const OpenDocument& document, std::size_t offset, PositionEncoding encoding,
                       bool markdown) {
  SymbolAt symbol = symbolAt(document.index, offset);
  HoverText hover(markdown);
  switch (symbol.kind) {
    case SymbolAt::Kind::Nothing:
      return nullptr;
    case SymbolAt::Kind::Operand:
      describeOperand(hover, *document.environment, symbol.name);
      break;
    case SymbolAt::Kind::MicroOperation:
      describeOperation(hover, document, symbol.name);
      break;
    case SymbolAt::Kind::GeneralizedCall:
      describeOperator(hover, *document.environment, symbol.name);
      break;
    case SymbolAt::Kind::Instruction:
      describeElement(hover, document, BlockKind::Instructions, symbol.name);
      break;
    case SymbolAt::Kind::Condition:
      describeElement(hover, document, BlockKind::Conditions, symbol.name);
      break;
  }
  return {{"contents", hover.contents()},
          {"range", rangeToJson(document.text, symbol.span, encoding)}};
}

}  // namespace vornix
