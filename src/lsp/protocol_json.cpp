#include "lsp/protocol_json.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>

#include "common/version.h"
#include "lsp/json_text.h"
#include "lsp/transport/json_rpc.h"

namespace vornix {
namespace {

using nlohmann::json;

constexpr int kIncrementalSync = 2;
constexpr char kSource[] = "vornix";
constexpr std::size_t kBytesPerDiagnostic = 256;  // a guess that spares most regrowth

bool flag(const json& value, std::initializer_list<const char*> path) {
  const json* current = &value;
  for (const char* name : path) current = &memberOf(*current, name);
  return current->is_boolean() && current->get<bool>();
}

bool listHolds(const json& list, const char* wanted) {
  return list.is_array() && std::find(list.begin(), list.end(), json(wanted)) != list.end();
}

std::uint32_t coordinate(const json& value) {
  auto number = value.get<std::int64_t>();
  if (number < 0) return 0;
  if (number > std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::uint32_t>(number);
}

json toJson(const DocumentSymbol& symbol) {
  json value = {{"name", symbol.name},
                {"kind", static_cast<int>(symbol.kind)},
                {"range", toJson(symbol.range)},
                {"selectionRange", toJson(symbol.selectionRange)}};
  if (symbol.detail) value["detail"] = *symbol.detail;
  if (symbol.children) value["children"] = toJson(*symbol.children);
  return value;
}

// Writes the publishDiagnostics notification of one document into one message text.
class DiagnosticsText {
 public:
  std::string write(const Diagnostic& diagnostic) {
    text_.reserve(kBytesPerDiagnostic);
    writeDiagnostic(diagnostic);
    return std::move(text_);
  }

 private:
  void number(std::uint64_t value) {
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text_.append(digits, end);
  }

  void position(Position at) {
    text_ += "{\"line\":";
    number(at.line);
    text_ += ",\"character\":";
    number(at.character);
    text_ += "}";
  }

  void range(const Range& range) {
    text_ += "{\"start\":";
    position(range.start);
    text_ += ",\"end\":";
    position(range.end);
    text_ += "}";
  }

  void writeDiagnostic(const Diagnostic& diagnostic) {
    text_ += "{\"range\":";
    range(diagnostic.range);
    text_ += ",\"severity\":";
    number(static_cast<std::uint64_t>(diagnostic.severity));
    text_ += ",\"code\":";
    appendJsonString(text_, diagnostic.code);
    text_ += ",\"source\":";
    appendJsonString(text_, kSource);
    text_ += ",\"message\":";
    appendJsonString(text_, diagnostic.message);
    if (!diagnostic.element.empty()) {
      text_ += ",\"data\":{\"element\":";
      appendJsonString(text_, diagnostic.element);
      text_ += "}";
    }
    if (!diagnostic.related.empty()) related(diagnostic.related);
    text_ += "}";
  }

  void related(const std::vector<RelatedInformation>& places) {
    text_ += ",\"relatedInformation\":[";
    bool first = true;
    for (const RelatedInformation& place : places) {
      if (!first) text_.push_back(',');
      first = false;
      text_ += "{\"location\":{\"uri\":";
      appendJsonString(text_, place.location.uri);
      text_ += ",\"range\":";
      range(place.location.range);
      text_ += "},\"message\":";
      appendJsonString(text_, place.message);
      text_ += "}";
    }
    text_ += "]";
  }

  std::string text_;
};

}  // namespace

ClientCapabilities clientCapabilitiesFromJson(const json& params) {
  ClientCapabilities client;
  const json& capabilities = memberOf(params, "capabilities");
  const json& textDocument = memberOf(capabilities, "textDocument");
  if (listHolds(memberOf(memberOf(capabilities, "general"), "positionEncodings"), "utf-8")) {
    client.encoding = PositionEncoding::Utf8;
  }
  client.markdownHover =
      listHolds(memberOf(memberOf(textDocument, "hover"), "contentFormat"), "markdown");
  client.hierarchicalSymbols =
      flag(textDocument, {"documentSymbol", "hierarchicalDocumentSymbolSupport"});
  client.watchFiles =
      flag(capabilities, {"workspace", "didChangeWatchedFiles", "dynamicRegistration"});
  const json& option = memberOf(memberOf(params, "initializationOptions"), "specification");
  if (option.is_string()) client.specification = option.get<std::string>();
  client.allOperandHints = flag(params, {"initializationOptions", "inlayHints", "allOperands"});
  return client;
}

std::optional<std::string> specificationSettingFromJson(const json& params) {
  const json& settings = memberOf(params, "settings");
  const json& ours = memberOf(settings, "vornix");
  const json& option = memberOf(ours.is_null() ? settings : ours, "specification");
  if (!option.is_string()) return std::nullopt;
  return option.get<std::string>();
}

std::optional<bool> allOperandHintsSettingFromJson(const json& params) {
  const json& settings = memberOf(params, "settings");
  const json& ours = memberOf(settings, "vornix");
  const json& option =
      memberOf(memberOf(ours.is_null() ? settings : ours, "inlayHints"), "allOperands");
  if (!option.is_boolean()) return std::nullopt;
  return option.get<bool>();
}

Position positionFromJson(const json& position) {
  return {coordinate(position.at("line")), coordinate(position.at("character"))};
}

Range rangeFromJson(const json& range) {
  return {positionFromJson(range.at("start")), positionFromJson(range.at("end"))};
}

TextChange textChangeFromJson(const json& change) {
  TextChange read;
  read.text = change.at("text").get<std::string>();
  const json& range = memberOf(change, "range");
  if (range.is_null()) return read;
  Position start = positionFromJson(range.at("start"));
  read.range = TextChange::Range{start, positionFromJson(range.at("end"))};
  return read;
}

bool includeDeclarationFromJson(const json& params) {
  return flag(params, {"context", "includeDeclaration"});
}

std::string newNameFromJson(const json& params) {
  return params.at("newName").get<std::string>();
}

std::string queryFromJson(const json& params) {
  const json& query = memberOf(params, "query");
  return query.is_string() ? query.get<std::string>() : std::string();
}

json initializeResultJson(PositionEncoding encoding, const char* serverName) {
  return {
      {"capabilities",
       {{"positionEncoding", encodingName(encoding)},
        {"textDocumentSync",
         {{"openClose", true}, {"change", kIncrementalSync}, {"save", {{"includeText", false}}}}},
        {"hoverProvider", true},
        {"definitionProvider", true},
        {"referencesProvider", true},
        {"completionProvider", {{"triggerCharacters", {"=", ":"}}}},
        {"documentSymbolProvider", true},
        {"workspaceSymbolProvider", true},
        {"renameProvider", {{"prepareProvider", true}}},
        {"foldingRangeProvider", true},
        {"documentFormattingProvider", true},
        {"documentRangeFormattingProvider", true},
        {"inlayHintProvider", true},
        {"semanticTokensProvider",
         {{"legend", {{"tokenTypes", semanticTokenLegend()}, {"tokenModifiers", json::array()}}},
          {"full", true}}},
        {"codeActionProvider", {{"codeActionKinds", {"quickfix"}}}}}},
      {"serverInfo", {{"name", serverName}, {"version", std::string(kVersion)}}}};
}

json watchedFilesRegistrationJson(const char* registrationId) {
  json watchers = json::array({{{"globPattern", "**/*.spec"}},
                               {{"globPattern", "**/general/*.txt"}},
                               {{"globPattern", "**/vornix.toml"}}});
  json registration = {{"id", registrationId},
                       {"method", "workspace/didChangeWatchedFiles"},
                       {"registerOptions", {{"watchers", watchers}}}};
  return {{"registrations", json::array({registration})}};
}

json toJson(Position position) {
  return {{"line", position.line}, {"character", position.character}};
}

json toJson(const Range& range) {
  return {{"start", toJson(range.start)}, {"end", toJson(range.end)}};
}

json toJson(const Location& location) {
  return {{"uri", location.uri}, {"range", toJson(location.range)}};
}

json toJson(const Hover& hover) {
  return {
      {"contents", {{"kind", hover.markdown ? "markdown" : "plaintext"}, {"value", hover.value}}},
      {"range", toJson(hover.range)}};
}

json toJson(const std::vector<CodeAction>& actions, const std::string& uri) {
  json list = json::array();
  for (const CodeAction& action : actions) {
    json diagnostic{{"range", toJson(action.range)},
                    {"code", action.rule},
                    {"source", kSource},
                    {"message", action.message}};
    json item{
        {"title", action.title}, {"kind", "quickfix"}, {"diagnostics", json::array({diagnostic})}};
    if (action.createUri.empty()) {
      json edit{{"range", toJson(action.range)}, {"newText", action.replacement}};
      item["isPreferred"] = true;
      item["edit"] = {{"changes", {{uri, json::array({edit})}}}};
    } else {
      json create{
          {"kind", "create"}, {"uri", action.createUri}, {"options", {{"ignoreIfExists", true}}}};
      item["edit"] = {{"documentChanges", json::array({create})}};
    }
    list.push_back(std::move(item));
  }
  return list;
}

json toJson(const std::vector<Location>& locations) {
  json list = json::array();
  for (const Location& location : locations) list.push_back(toJson(location));
  return list;
}

json toJson(const std::vector<CompletionItem>& items) {
  json list = json::array();
  for (const CompletionItem& item : items) {
    list.push_back(
        {{"label", item.label}, {"kind", static_cast<int>(item.kind)}, {"detail", item.detail}});
  }
  return {{"isIncomplete", false}, {"items", list}};
}

json toJson(const std::vector<DocumentSymbol>& symbols) {
  json list = json::array();
  for (const DocumentSymbol& symbol : symbols) list.push_back(toJson(symbol));
  return list;
}

json toJson(const std::vector<SymbolInformation>& symbols) {
  json list = json::array();
  for (const SymbolInformation& symbol : symbols) {
    json value = {{"name", symbol.name},
                  {"kind", static_cast<int>(symbol.kind)},
                  {"location", toJson(symbol.location)}};
    if (symbol.containerName) value["containerName"] = *symbol.containerName;
    list.push_back(std::move(value));
  }
  return list;
}

json toJson(const std::vector<FoldingRange>& ranges) {
  json list = json::array();
  for (const FoldingRange& range : ranges) {
    list.push_back(
        {{"startLine", range.startLine}, {"endLine", range.endLine}, {"kind", "region"}});
  }
  return list;
}

json toJson(const RenameTarget& target) {
  return {{"range", toJson(target.range)}, {"placeholder", target.placeholder}};
}

json toJson(const std::vector<InlayHint>& hints) {
  constexpr int kTypeHint = 1;
  json list = json::array();
  for (const InlayHint& hint : hints) {
    list.push_back(
        {{"position", toJson(hint.position)}, {"label", hint.label}, {"kind", kTypeHint}});
  }
  return list;
}

json toJson(const std::vector<TextEdit>& edits) {
  json list = json::array();
  for (const TextEdit& edit : edits) {
    list.push_back({{"range", toJson(edit.range)}, {"newText", edit.newText}});
  }
  return list;
}

json semanticTokensJson(const std::vector<SemanticToken>& tokens) {
  json data = json::array();
  SemanticToken previous;
  for (const SemanticToken& token : tokens) {
    const bool sameLine = token.line == previous.line;
    data.push_back(token.line - previous.line);
    data.push_back(sameLine ? token.character - previous.character : token.character);
    data.push_back(token.length);
    data.push_back(static_cast<std::uint32_t>(token.type));
    data.push_back(0);
    previous = token;
  }
  return {{"data", std::move(data)}};
}

json workspaceEditJson(const std::string& uri, const std::vector<TextEdit>& edits) {
  return {{"changes", {{uri, toJson(edits)}}}};
}

std::string diagnosticText(const Diagnostic& diagnostic) {
  return DiagnosticsText().write(diagnostic);
}

std::string diagnosticsNotificationText(const std::string& uri, std::int64_t version,
                                        const std::vector<std::string>& leading,
                                        const std::vector<std::string>& diagnostics) {
  std::size_t size = uri.size() + 128;
  for (const std::string& diagnostic : leading) size += diagnostic.size() + 1;
  for (const std::string& diagnostic : diagnostics) size += diagnostic.size() + 1;
  std::string text;
  text.reserve(size);
  text = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"uri":)";
  appendJsonString(text, uri);
  text += ",\"version\":" + std::to_string(version) + ",\"diagnostics\":[";
  bool first = true;
  for (const auto* list : {&leading, &diagnostics}) {
    for (const std::string& diagnostic : *list) {
      if (!first) text.push_back(',');
      first = false;
      text += diagnostic;
    }
  }
  text += "]}}";
  return text;
}

json clearedDiagnosticsJson(const std::string& uri) {
  return {{"uri", uri}, {"diagnostics", json::array()}};
}

}  // namespace vornix
