#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lsp/workspace/check_environment.h"
#include "lsp/workspace/document_index.h"
#include "lsp/workspace/finding_order.h"
#include "lsp/workspace/name_census.h"
#include "lsp/workspace/text_document.h"

namespace vornix {

// A document the editor has opened, with the result of its last check.
struct OpenDocument {
  std::string uri;
  std::string path;    // the file's path; empty when the URI names no local file
  std::string folder;  // the folder holding it; empty when there is no path
  std::int64_t version = 0;
  TextDocument text;
  std::shared_ptr<const CheckEnvironment> environment;
  DocumentAnalysis analysis;  // of the text as it was at the last check
  DocumentIndex index;        // of the same text, once a feature has asked for it
  bool indexed = false;
  bool changed = true;  // the text or the environment changed since that check

  // What the last check saw and made, so that the next one may redo only what an edit changed.
  TextDocument checkedText;
  std::shared_ptr<const CheckEnvironment> checkedEnvironment;
  FindingOrder order;                   // of the last full check's elements
  std::vector<FindingKey> findingKeys;  // one per finding of the analysis
  // One per finding of the analysis: its diagnostic as published, empty until it is made.
  std::vector<std::string> diagnosticTexts;
  // The names of the index, made when an edit of a name first needs them.
  std::optional<NameCensus> names;
};

}  // namespace vornix
