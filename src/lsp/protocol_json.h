#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "lsp/features/code_actions.h"
#include "lsp/features/completion.h"
#include "lsp/features/diagnostics.h"
#include "lsp/features/document_symbols.h"
#include "lsp/features/folding_ranges.h"
#include "lsp/features/hover.h"
#include "lsp/features/inlay_hints.h"
#include "lsp/features/location.h"
#include "lsp/features/rename.h"
#include "lsp/features/semantic_tokens.h"
#include "lsp/workspace/document_store.h"
#include "lsp/workspace/position_encoding.h"
#include "lsp/workspace/text_document.h"

namespace vornix {

// The protocol's JSON for the server's values, and the values of the JSON the client sends.
// The readers throw nlohmann::json::exception on a shape they cannot use.

// What the client said of itself in initialize.
struct ClientCapabilities {
  PositionEncoding encoding = PositionEncoding::Utf16;
  bool markdownHover = false;
  bool hierarchicalSymbols = false;
  bool watchFiles = false;                   // the client registers watched files on request
  std::optional<std::string> specification;  // the initialization option
  bool allOperandHints = false;              // the initialization option inlayHints.allOperands
};

ClientCapabilities clientCapabilitiesFromJson(const nlohmann::json& initializeParams);
// The "specification" of a didChangeConfiguration's settings (under "vornix" or at the top).
std::optional<std::string> specificationSettingFromJson(const nlohmann::json& params);
// The "inlayHints.allOperands" of a didChangeConfiguration's settings (likewise placed).
std::optional<bool> allOperandHintsSettingFromJson(const nlohmann::json& params);

Position positionFromJson(const nlohmann::json& position);
Range rangeFromJson(const nlohmann::json& range);
TextChange textChangeFromJson(const nlohmann::json& change);
// Whether a references request asks for the definitions too.
bool includeDeclarationFromJson(const nlohmann::json& params);
// The new name of a rename, the query of a workspace symbol request.
std::string newNameFromJson(const nlohmann::json& params);
std::string queryFromJson(const nlohmann::json& params);

nlohmann::json initializeResultJson(PositionEncoding encoding, const char* serverName);
// The registration of the files whose change makes the server read its environments again.
nlohmann::json watchedFilesRegistrationJson(const char* registrationId);

nlohmann::json toJson(Position position);
nlohmann::json toJson(const Range& range);
nlohmann::json toJson(const Location& location);
nlohmann::json toJson(const Hover& hover);
nlohmann::json toJson(const std::vector<Location>& locations);
// The quick fixes of a document whose URI is `uri`.
nlohmann::json toJson(const std::vector<CodeAction>& actions, const std::string& uri);
nlohmann::json toJson(const std::vector<CompletionItem>& items);  // a complete list
nlohmann::json toJson(const std::vector<DocumentSymbol>& symbols);
nlohmann::json toJson(const std::vector<SymbolInformation>& symbols);
nlohmann::json toJson(const std::vector<FoldingRange>& ranges);
nlohmann::json toJson(const RenameTarget& target);
nlohmann::json toJson(const std::vector<InlayHint>& hints);
nlohmann::json toJson(const std::vector<TextEdit>& edits);
// The tokens in the protocol's relative encoding.
nlohmann::json semanticTokensJson(const std::vector<SemanticToken>& tokens);
// The edits of one document as a workspace edit.
nlohmann::json workspaceEditJson(const std::string& uri, const std::vector<TextEdit>& edits);
// Null for nothing.
template <class T>
nlohmann::json toJson(const std::optional<T>& value) {
  return value ? toJson(*value) : nlohmann::json(nullptr);
}

// One diagnostic as JSON text, and the publishDiagnostics notification of a document's
// diagnostics so written as message text. They are written directly: a large program has
// thousands of findings, and building them as JSON values first would cost more than the
// check; the text of each is kept, so that a re-check writes only those it made.
std::string diagnosticText(const Diagnostic& diagnostic);
// `leading` come first (the document's own problems), then `diagnostics` (its findings').
std::string diagnosticsNotificationText(const std::string& uri, std::int64_t version,
                                        const std::vector<std::string>& leading,
                                        const std::vector<std::string>& diagnostics);
// The publication that clears the diagnostics of a closed document.
nlohmann::json clearedDiagnosticsJson(const std::string& uri);

}  // namespace vornix
