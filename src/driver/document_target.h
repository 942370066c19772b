#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "common/log_file.h"
#include "driver/earlier_files.h"
#include "driver/uncached_file.h"

namespace vornix {

// Where a findings document goes: a file, written beside its place and put there together with
// the run's other files (see LogFile), or standard output ("-"), written as it is made.
class DocumentTarget {
 public:
  // Throws Error when the file cannot be opened. With more than one thread, the pages of a file
  // it is to replace leave the page cache meanwhile (UncachedFile).
  DocumentTarget(const std::string& target, std::ostream& standardOutput, unsigned threads = 1);

  std::ostream& stream() { return *out_; }
  bool isFile() const { return file_.has_value(); }

  // After the document's last byte: a file is made complete on disk, standard output is
  // flushed. Throws Error when the document could not be written whole.
  void finish();
  // Puts a finished file in place, the file it replaces held by `earlier` (when given) to be let
  // go later. Throws Error when that fails.
  void commit(EarlierFiles* earlier = nullptr);

 private:
  std::string target_;
  std::optional<LogFile> file_;
  std::optional<UncachedFile> earlier_;  // the file at the target now
  std::ostream* out_ = nullptr;
};

}  // namespace vornix
