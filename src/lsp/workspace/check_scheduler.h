#pragma once

#include <functional>
#include <iosfwd>

namespace vornix {

class DocumentChecker;
class DocumentStore;
struct OpenDocument;

// When documents are checked: the changed ones once the editor pauses, so that a burst of
// changes costs one check, and a changed one at once when a request needs its results. An edit
// inside one element is re-checked on what it can change (recheckEditedElement), anything else
// by a check of the whole text. Each check is followed by the publication of its diagnostics.
class CheckScheduler {
 public:
  // Publishes a document's diagnostics; false when the output is gone and nothing more should
  // be checked.
  using Publisher = std::function<bool(OpenDocument&)>;

  CheckScheduler(DocumentChecker& checker, std::ostream& log, Publisher publish)
      : checker_(checker), log_(log), publish_(std::move(publish)) {}

  // Checks every document changed since its last check.
  void checkChanged(DocumentStore& documents);
  // Checks the document if it changed and builds its index: ready for a feature.
  void prepare(OpenDocument& document);
  // Builds the index of the document's last check, without checking its changes; false when
  // there is none to build.
  static bool indexLast(OpenDocument& document);

 private:
  bool check(OpenDocument& document);
  void checkWhole(OpenDocument& document);

  DocumentChecker& checker_;
  std::ostream& log_;
  Publisher publish_;
};

}  // namespace vornix
