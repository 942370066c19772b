#include "lsp/features/code_actions.h"

#include "common/source_text.h"
#include "lsp/workspace/text_span.h"
#include "lsp/workspace/uri.h"

namespace vornix {
namespace {

// The folder an unknown operator's file is created in, ending with "/"; empty when the
// document has no folder.
std::string operatorFolderOf(const OpenDocument& document) {
  const std::string& found = document.environment->operators.library.folder;
  if (!found.empty()) return found;
  if (document.folder.empty()) return "";
  std::string folder = document.folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return "";
  return folder.substr(0, slash + 1) + "general/";
}

// The name a finding is about: the text of its range.
std::string nameAt(const OpenDocument& document, TextSpan span) {
  const std::string& text = document.text.text();
  if (span.begin > span.end || span.end > text.size()) return "";
  return text.substr(span.begin, span.end - span.begin);
}

}  // namespace

std::vector<CodeAction> codeActionsAt(const OpenDocument& document, std::size_t begin,
                                      std::size_t end, PositionEncoding encoding) {
  std::vector<CodeAction> actions;
  if (!document.environment) return actions;
  const SourceText lines = SourceText::of(document.text.text());
  for (const Finding& finding : document.analysis.findings) {
    const TextSpan span = spanOf(lines, finding.range);
    if (span.end < begin || span.begin > end) continue;
    CodeAction action{"",
                      std::string(ruleId(finding.rule)),
                      finding.message,
                      rangeOf(document.text, span, encoding),
                      "",
                      ""};
    if (!finding.suggestion.empty()) {
      action.title = "Replace with '" + finding.suggestion + "'";
      action.replacement = finding.suggestion;
      actions.push_back(action);
    }
    if (finding.rule != Rule::UnknownOperator) continue;
    const std::string folder = operatorFolderOf(document);
    const std::string name = nameAt(document, span);
    if (folder.empty() || name.empty()) continue;
    action.title = "Create the operator file " + folder + name + ".txt";
    action.replacement.clear();
    action.createUri = uriFromPath(folder + name + ".txt");
    actions.push_back(std::move(action));
  }
  return actions;
}

}  // namespace vornix
