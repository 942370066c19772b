#pragma once

#include <string>
#include <thread>
#include <vector>

#include "common/unique_fd.h"

namespace vornix {

// The earlier files a run's files replace by rename, held open from just before the renames and
// let go on a thread of its own after them. A file's blocks are freed when its last reference
// goes, which for a file of a few gigabytes takes a good part of a second: the renames then only
// drop a name, and the rest of the run (the outputs written after the commit) goes on meanwhile.
// The files are let go at the latest when this goes.
class EarlierFiles {
 public:
  EarlierFiles() = default;
  ~EarlierFiles();
  EarlierFiles(const EarlierFiles&) = delete;
  EarlierFiles& operator=(const EarlierFiles&) = delete;

  // Holds what is at `path` now, if anything (a symbolic link itself, never what it names).
  void hold(const std::string& path);
  // Lets every file held so far go, on a thread of its own; on the calling thread when none can
  // be started.
  void release();

 private:
  std::vector<UniqueFd> held_;
  std::vector<std::jthread> releasing_;
};

}  // namespace vornix
