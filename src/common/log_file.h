#pragma once

#include <sys/types.h>

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "common/unique_fd.h"

namespace vornix {

// An output file stream for a run's log that never leaves a partial log behind and never damages
// an earlier one. It is used like std::ofstream: the stream fails when the log cannot be opened,
// and close() reports through the stream whether the whole log was written.
//
// The log is written to a new file beside `path` and renamed over `path` by close() once it is
// complete and on disk; a log that is destroyed without close(), or whose writing failed, takes
// its file with it and leaves whatever was at `path` as it was. A symbolic link at `path` is
// replaced, never followed. A FIFO or a device at `path` is written in place, as a stream would.
// The log cannot be opened, and nothing changes, when `path` is a directory or a file the user
// may not write, or when no file can be made in its folder.
class LogFile : public std::ostream {
 public:
  explicit LogFile(const std::string& path);
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Writes out what is buffered and puts the log in place. When any of it fails, sets failbit
  // and removes the file written so far; whatever was at the path stays.
  void close();

 private:
  // Writes to the descriptor in large blocks; remembers the first failure.
  class Buffer : public std::streambuf {
   public:
    Buffer();
    void attach(int fd) { fd_ = fd; }
    bool failed() const { return failed_; }

   protected:
    int_type overflow(int_type c) override;
    int sync() override;

   private:
    bool drain();

    std::vector<char> data_;
    int fd_ = -1;
    bool failed_ = false;
  };

  bool open();
  bool openInPlace();
  // `previous` holds the permissions of the log being replaced, if there is one.
  bool openTemporary(std::optional<mode_t> previous);
  bool publish();
  // Removes the file being written, if there is one.
  void discard();

  std::string path_;
  std::string temporary_;  // the file being written; empty when the log is written in place
  UniqueFd fd_;
  Buffer buffer_;
};

}  // namespace vornix
