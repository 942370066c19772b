#include "lsp/workspace/check_scheduler.h"

#include <ostream>

#include "lsp/transport/server_log.h"
#include "lsp/workspace/document_checker.h"
#include "lsp/workspace/document_store.h"
#include "report/rule_levels.h"

namespace vornix {

void CheckScheduler::checkChanged(DocumentStore& documents) {
  for (auto& [uri, document] : documents) {
    if (document.changed && !check(document)) return;
  }
}

void CheckScheduler::prepare(OpenDocument& document) {
  if (document.changed) check(document);
  if (document.indexed) return;
  if (document.analysis.buildIndex) {
    document.index = document.analysis.buildIndex();
  }
  document.indexed = true;
}

bool CheckScheduler::check(OpenDocument& document) {
  const std::string& name = document.path.empty() ? document.uri : document.path;
  // The old results are released once the new diagnostics are out.
  DocumentAnalysis oldAnalysis = std::move(document.analysis);
  document.analysis = DocumentAnalysis();
  document.index = DocumentIndex();
  document.indexed = false;
  try {
    document.analysis = checker_.analyze(name, document.text.text(), *document.environment);
  } catch (const std::exception& error) {
    logLine(log_) << "the check of " << name << " failed: " << error.what() << "\n";
    document.analysis = DocumentAnalysis();
  }
  document.analysis.findings = applyRuleLevels(std::move(document.analysis.findings),
                                               RuleSettings{document.environment->ruleLevels})
                                   .findings;
  if (!document.environment->usable()) {
    // Without declarations every name would be reported; only the syntax is worth showing.
    std::erase_if(document.analysis.findings,
                  [](const Finding& finding) { return finding.rule != Rule::Syntax; });
  }
  document.changed = false;
  return publish_(document);
}

}  // namespace vornix
