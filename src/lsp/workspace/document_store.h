#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "lsp/workspace/open_document.h"
#include "lsp/workspace/position_encoding.h"
#include "lsp/workspace/text_document.h"

namespace vornix {

class FileSystem;

// One change the editor sends: the text of a range, or of the whole document without one.
struct TextChange {
  struct Range {
    Position start;
    Position end;
  };
  std::optional<Range> range;
  std::string text;
};

// The documents the editor has open, by URI, with their versions and their edits.
class DocumentStore {
 public:
  using Documents = std::map<std::string, OpenDocument>;

  explicit DocumentStore(FileSystem& fs) : fs_(fs) {}

  // A document as the editor opens it, not checked yet and without an environment.
  static OpenDocument opened(const std::string& uri, std::int64_t version, std::string text);
  // Adds the document (in place of one of its URI that was open).
  void open(OpenDocument document);
  // The open document, or null.
  OpenDocument* find(const std::string& uri);
  // False when the document was not open.
  bool close(const std::string& uri);

  // The open document about to change, marked changed and given `version` when there is one;
  // null when it is not open.
  OpenDocument* beginChange(const std::string& uri, std::optional<std::int64_t> version);
  // Applies one change to the document's text, its positions counted in `encoding`.
  static void apply(OpenDocument& document, TextChange change, PositionEncoding encoding);

  // The text of a file: its open document's, else what the file holds (empty when it cannot be
  // read).
  TextDocument textOf(const std::string& path) const;

  Documents::iterator begin() { return documents_.begin(); }
  Documents::iterator end() { return documents_.end(); }

 private:
  FileSystem& fs_;
  Documents documents_;
};

}  // namespace vornix
