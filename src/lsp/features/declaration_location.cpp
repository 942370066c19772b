#include "lsp/features/declaration_location.h"

#include <string>

#include "lsp/workspace/text_document.h"

namespace vornix {
namespace {

constexpr int kTinyXmlTabSize = 4;

// The byte offset in `line` of the column TinyXML reports (from 1): a tab moves to the next
// multiple of four, a multi-byte character counts once.
std::size_t byteOfColumn(std::string_view line, int column) {
  int current = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (current + 1 == column) return at;
    auto byte = static_cast<unsigned char>(line[at]);
    if (byte == '\t') {
      current = (current / kTinyXmlTabSize + 1) * kTinyXmlTabSize;
    } else if ((byte & 0xC0) != 0x80) {
      ++current;
    }
  }
  return std::string_view::npos;
}

// The ">" that closes the tag opened at `open`, passing over quoted attribute values.
std::size_t tagEnd(std::string_view text, std::size_t open) {
  char quote = 0;
  for (std::size_t at = open + 1; at < text.size(); ++at) {
    char c = text[at];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return at + 1;
    }
  }
  return text.size();
}

}  // namespace

TextSpan startTagSpan(std::string_view specificationText, const DeclarationSite& site) {
  TextDocument document{std::string(specificationText)};
  if (site.row < 1 || static_cast<std::size_t>(site.row) > document.lineCount()) return {};
  std::size_t lineStart = document.lineStarts()[site.row - 1];
  std::size_t lineEnd = static_cast<std::size_t>(site.row) < document.lineCount()
                            ? document.lineStarts()[site.row]
                            : specificationText.size();
  std::string_view line = specificationText.substr(lineStart, lineEnd - lineStart);
  const std::string opening = "<" + site.element;
  std::size_t at = byteOfColumn(line, site.column);
  if (at == std::string_view::npos || line.compare(at, opening.size(), opening) != 0) {
    at = line.find(opening);
  }
  if (at == std::string_view::npos) return {lineStart, lineStart};
  return {lineStart + at, tagEnd(specificationText, lineStart + at)};
}

}  // namespace vornix
