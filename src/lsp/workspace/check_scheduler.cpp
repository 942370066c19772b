/*
 * Brings a document's results up to date and publishes them. Both checkChanged and prepare go
 * through check, which tries the cheap re-check of one element first and falls back to the whole
 * text when that is ruled out, declines or throws. The results are kept in the document, and a
 * re-check builds on those of the check before it. The index is made late, by indexLast, once a
 * re-check or a feature needs it.
 */
#include "lsp/workspace/check_scheduler.h"

#include <algorithm>
#include <ostream>

#include "lsp/transport/server_log.h"
#include "lsp/workspace/document_checker.h"
#include "lsp/workspace/document_store.h"
#include "lsp/workspace/element_recheck.h"

namespace vornix {

void CheckScheduler::checkChanged(DocumentStore& documents) {
  for (auto& [uri, document] : documents) {
    // A false from the publisher ends the walk, and the documents after this one keep their
    // changed mark.
    if (document.changed && !check(document)) return;
  }
}

void CheckScheduler::prepare(OpenDocument& document) {
  if (document.changed) check(document);
  if (!indexLast(document)) document.indexed = true;  // the check made no index: an empty one
}

bool CheckScheduler::check(OpenDocument& document) {
  bool rechecked = false;
  try {
    if (document.analysis.complete && document.environment == document.checkedEnvironment) {
      // The re-check comes after the index of the last check is built, and a document with another
      // environment never gets here, as its old results no longer apply.
      indexLast(document);
      rechecked = recheckEditedElement(document, checker_);
    }
  } catch (const std::exception& error) {
    logLine(log_) << "the re-check of an edit failed: " << error.what() << "\n";
  }
  if (!rechecked) checkWhole(document);
  document.changed = false;
  return publish_(document);
}

bool CheckScheduler::indexLast(OpenDocument& document) {
  if (document.indexed) return true;
  if (!document.analysis.buildIndex) return false;
  document.index = document.analysis.buildIndex();
  document.indexed = true;
  return true;
}

void CheckScheduler::checkWhole(OpenDocument& document) {
  const std::string& name = document.path.empty() ? document.uri : document.path;
  // Old results go before the analysis starts, so a check that throws leaves an empty result and
  // not a stale one.
  document.analysis = DocumentAnalysis();
  document.index = DocumentIndex();
  document.indexed = false;
  document.names.reset();
  try {
    document.analysis = checker_.analyze(name, document.text.text(), *document.environment);
  } catch (const std::exception& error) {
    logLine(log_) << "the check of " << name << " failed: " << error.what() << "\n";
    document.analysis = DocumentAnalysis();
  }
  document.analysis.findings =
      reportedFindings(std::move(document.analysis.findings), *document.environment);
  document.checkedText = document.text;
  document.checkedEnvironment = document.environment;
  document.order = FindingOrder(document.analysis.operationOrder);
  document.findingKeys.clear();
  for (const Finding& finding : document.analysis.findings) {
    document.findingKeys.push_back(document.order.keyOf(finding));
  }
  // An edit is re-checked alone only where the findings stand in the order of their keys.
  if (!std::is_sorted(document.findingKeys.begin(), document.findingKeys.end())) {
    document.analysis.complete = false;
  }
  // One empty text for each finding, in step with findings and findingKeys by position.
  document.diagnosticTexts.assign(document.analysis.findings.size(), std::string());
}

}  // namespace vornix
