/*
 * Loads a check environment the first time a folder and option are asked for and shares it after
 * that. A reload empties the map before asking again, so each folder is read anew once, and its
 * documents are marked changed.
 */
#include "lsp/workspace/environment_cache.h"

#include "lsp/workspace/document_store.h"

namespace vornix {
namespace {

constexpr char kNoFileProblem[] =
    "This document is not a local file, so no specification can be found for it.";

}  // namespace

EnvironmentCache::EnvironmentCache(FileSystem& fs) : fs_(fs) {
  auto noFile = std::make_shared<CheckEnvironment>();
  noFile->specificationProblem = kNoFileProblem;
  noFile_ = std::move(noFile);
}

std::shared_ptr<const CheckEnvironment> EnvironmentCache::environmentFor(
    const OpenDocument& document) {
  // The shared placeholder never enters the map, so the project comparison does not meet it.
  if (document.path.empty()) return noFile_;
  auto key = std::make_pair(document.folder, option_);
  auto found = entries_.find(key);
  if (found != entries_.end()) return found->second;
  std::shared_ptr<const CheckEnvironment> environment =
      loadCheckEnvironment(fs_, document.folder, option_);
  entries_.emplace(std::move(key), environment);
  return environment;
}

void EnvironmentCache::reload(DocumentStore& documents) {
  entries_.clear();
  for (auto& [uri, document] : documents) {
    document.environment = environmentFor(document);
    document.changed = true;
  }
}

void EnvironmentCache::reloadChangedProjects(DocumentStore& documents) {
  for (const auto& [key, environment] : entries_) {
    // Returning at once matters: reload() clears the map this loop is walking.
    if (projectSummary(fs_, key.first) != environment->project) return reload(documents);
  }
}

}  // namespace vornix
