#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "lsp/workspace/open_document.h"

namespace vornix {

// The kinds of token the server marks, in the order of the legend it announces.
enum class SemanticTokenType : std::uint32_t {
  Keyword,     // a block header
  Event,       // a micro-instruction's name
  Function,    // a micro-operation's name, where defined or listed
  EnumMember,  // a logical condition's name
  Variable,    // an operand
  Macro,       // a call of a generalized operator
};
// The legend's names, indexed by SemanticTokenType.
const std::vector<std::string_view>& semanticTokenLegend();

// One marked name: its line (from 0), its first character and its length in the negotiated
// encoding.
struct SemanticToken {
  std::uint32_t line = 0;
  std::uint32_t character = 0;
  std::uint32_t length = 0;
  SemanticTokenType type = SemanticTokenType::Variable;
};

// Every block header and every name of the document, in text order; a span that crosses a line
// end or overlaps the one before is left out.
std::vector<SemanticToken> semanticTokensOf(const OpenDocument& document,
                                            PositionEncoding encoding);

}  // namespace vornix
