#pragma once

#include <sys/types.h>

#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "common/temporary_files.h"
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
//
// The new file's name is the log's name with a dot in front and a random suffix after
// (`.prog.log.0123456789abcdef`); when that would be longer than a name may be in its folder, the
// part from the log's name is shortened, so that any log that can be named can be written.
class LogFile : public std::ostream {
 public:
  explicit LogFile(const std::string& path);
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Writes out what is buffered and puts the log in place. When any of it fails, sets failbit
  // and removes the file written so far; whatever was at the path stays.
  void close();

  // The two halves of close(), for a run that puts several files in place together: prepare()
  // writes out what is buffered and gets the file onto the disk (the file is then complete but
  // not yet in place); commit() puts it in place. Either sets failbit and removes the new file
  // when it fails. A file written in place (a FIFO or a device) is complete after prepare().
  void prepare();
  void commit();

  // As prepare(), but the bytes are left for the caller to get onto the disk before commit()
  // (syncFileSystems, common/file_system_sync.h): many files, one sync of their file system.
  void prepareUnsynced();

  // True when the file goes to its place by a rename, so that nothing of it is seen before
  // commit(); false for a FIFO or a device, which are written as the bytes come.
  bool replacesByRename() const { return !temporary_.empty(); }

 private:
  // Writes to the descriptor in large blocks (a long text straight from where it is), and starts
  // the disk's writing of every few megabytes as they come, so that little is left for the sync
  // when the log is complete; remembers the first failure.
  class Buffer : public std::streambuf {
   public:
    Buffer();
    void attach(int fd) { fd_ = fd; }
    // Gives the memory back once the file is complete; nothing may be written after.
    void release();
    bool failed() const { return failed_; }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    bool drain();
    bool writeOut(std::string_view text);

    std::vector<char> data_;
    int fd_ = -1;
    bool failed_ = false;
    off_t written_ = 0;  // bytes handed to the file
    off_t started_ = 0;  // bytes whose writing to the disk has been started
  };

  bool open();
  bool openInPlace();
  // `previous` holds the permissions of the log being replaced, if there is one.
  bool openTemporary(std::optional<mode_t> previous);
  // Closes the file once it is on disk (a file written in place is only closed).
  bool settle();
  // Marks the stream failed and removes the new file.
  void fail();
  // Removes the file being written, if there is one.
  void discard();

  std::string path_;
  std::string temporary_;     // the file being written; empty when the log is written in place
  TemporaryFileGuard guard_;  // removes temporary_ should a signal end the run
  UniqueFd fd_;
  Buffer buffer_;
};

}  // namespace vornix
