#pragma once

#include <string>
#include <thread>

namespace vornix {

// The pages the page cache holds of the regular file now at a path, dropped on a thread of its
// own while the run goes on; the file's bytes stay as they are. A file a run replaces is let go
// after the renames, and letting a file of a few gigabytes go costs about as much again for its
// cached pages as for its blocks: with its pages dropped ahead, only the blocks are left to free
// then. A symbolic link is never followed; anything but a regular file is left alone.
class UncachedFile {
 public:
  // Nothing is done when no thread can be started.
  explicit UncachedFile(const std::string& path);
  ~UncachedFile();  // waits for the drop to end
  UncachedFile(const UncachedFile&) = delete;
  UncachedFile& operator=(const UncachedFile&) = delete;

 private:
  std::jthread dropping_;
};

}  // namespace vornix
