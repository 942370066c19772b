/*
 * Keeps each open document in a map under its URI, so that edits reach the text in memory and not
 * the disk. A change starts with beginChange, whose document is then passed to apply once per
 * edit; textOf reads through the same map before it turns to the file system.
 */
#include "lsp/workspace/document_store.h"

#include "common/file_system.h"
#include "lsp/workspace/uri.h"

namespace vornix {
namespace {

std::string folderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // The root keeps its slash: "/a" gives "/", while "/w/a" gives "/w".
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

OpenDocument DocumentStore::opened(const std::string& uri, std::int64_t version, std::string text) {
  OpenDocument document;
  document.uri = uri;
  document.path = pathFromUri(uri).value_or("");
  document.folder = folderOf(document.path);
  document.version = version;
  document.text.replaceAll(std::move(text));
  return document;
}

void DocumentStore::open(OpenDocument document) {
  // The key is copied out first because the document is moved from in the same call.
  std::string uri = document.uri;
  documents_.insert_or_assign(std::move(uri), std::move(document));
}

// The pointer stays valid while other documents open or close, since map nodes do not move.
OpenDocument* DocumentStore::find(const std::string& uri) {
  auto found = documents_.find(uri);
  return found == documents_.end() ? nullptr : &found->second;
}

bool DocumentStore::close(const std::string& uri) {
  return documents_.erase(uri) != 0;
}

OpenDocument* DocumentStore::beginChange(const std::string& uri,
                                         std::optional<std::int64_t> version) {
  OpenDocument* document = find(uri);
  if (!document) return nullptr;
  document->changed = true;
  if (version) document->version = *version;
  return document;
}

void DocumentStore::apply(OpenDocument& document, TextChange change, PositionEncoding encoding) {
  if (!change.range) {
    document.text.replaceAll(std::move(change.text));
    return;
  }
  // Both offsets are taken before the text changes, so successive edits must be applied in order.
  std::size_t begin = document.text.offsetAt(change.range->start, encoding);
  std::size_t end = document.text.offsetAt(change.range->end, encoding);
  document.text.replace(begin, end, change.text);
}

TextDocument DocumentStore::textOf(const std::string& path) const {
  auto open = documents_.find(uriFromPath(path));
  if (open != documents_.end()) return open->second.text;
  return TextDocument(fs_.readRegularFile(path).value_or(""));
}

}  // namespace vornix
