#include "common/log_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "common/write_all.h"

namespace vornix {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;
// How much of the log is written before the disk is asked to start on it.
constexpr off_t kWritebackStep = off_t{8} << 20;
constexpr int kNameAttempts = 16;
constexpr mode_t kPermissionBits = 07777;

// An unpredictable suffix for the name of a new file.
std::string randomSuffix() {
  std::uint64_t value = 0;
  if (getrandom(&value, sizeof value, GRND_NONBLOCK) != sizeof value) {
    value = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// The longest name a file may have in `folder` ("" for the current directory).
std::size_t longestName(const std::string& folder) {
  long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX;
}

// The name of a new file beside `name`: a dot, as much of `name` as fits, a dot and the suffix.
std::string temporaryName(const std::string& name, const std::string& suffix, std::size_t longest) {
  std::size_t room = longest > suffix.size() + 2 ? longest - suffix.size() - 2 : 1;
  return "." + name.substr(0, room) + "." + suffix;
}

}  // namespace

LogFile::Buffer::Buffer() : data_(kBufferSize) {
  setp(data_.data(), data_.data() + data_.size());
}

LogFile::Buffer::int_type LogFile::Buffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

int LogFile::Buffer::sync() {
  return drain() ? 0 : -1;
}

std::streamsize LogFile::Buffer::xsputn(const char* text, std::streamsize count) {
  if (static_cast<std::size_t>(count) < kBufferSize / 2) return std::streambuf::xsputn(text, count);
  if (!drain() || !writeOut(std::string_view(text, static_cast<std::size_t>(count)))) return 0;
  return count;
}

bool LogFile::Buffer::drain() {
  if (failed_) return false;
  if (!writeOut(std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())))) {
    return false;
  }
  setp(data_.data(), data_.data() + data_.size());
  return true;
}

bool LogFile::Buffer::writeOut(std::string_view text) {
  if (!writeAll(fd_, text)) {
    failed_ = true;
    return false;
  }
  written_ += static_cast<off_t>(text.size());
  if (written_ - started_ >= kWritebackStep) {
    // Only a hint: a FIFO or a device refuses it, and a file's sync still follows.
    sync_file_range(fd_, started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
    started_ = written_;
  }
  return true;
}

void LogFile::Buffer::release() {
  std::vector<char>().swap(data_);
  setp(nullptr, nullptr);
  fd_ = -1;
}

LogFile::LogFile(const std::string& path) : std::ostream(nullptr), path_(path) {
  rdbuf(&buffer_);
  if (!open()) setstate(std::ios::failbit);
}

LogFile::~LogFile() {
  discard();
}

void LogFile::discard() {
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  guard_.release();
  temporary_.clear();
}

bool LogFile::open() {
  struct stat info {};
  if (lstat(path_.c_str(), &info) != 0) return errno == ENOENT && openTemporary(std::nullopt);
  if (S_ISDIR(info.st_mode)) return false;
  if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ||
      S_ISSOCK(info.st_mode)) {
    return openInPlace();
  }
  if (!S_ISREG(info.st_mode)) return openTemporary(std::nullopt);  // a link is replaced
  if (faccessat(AT_FDCWD, path_.c_str(), W_OK, AT_EACCESS) != 0) return false;
  return openTemporary(info.st_mode & kPermissionBits);
}

bool LogFile::openInPlace() {
  // Should the FIFO or device have been swapped for a link since it was looked at, the open
  // fails rather than follow it.
  fd_.reset(::open(path_.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
  if (!fd_) return false;
  buffer_.attach(fd_.get());
  return true;
}

bool LogFile::openTemporary(std::optional<mode_t> previous) {
  std::size_t slash = path_.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path_.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  const std::size_t longest = longestName(folder);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    std::string candidate = folder + temporaryName(name, randomSuffix(), longest);
    // Made and registered with the signals held, so that no signal can end the run in between.
    SignalsHeld held;
    UniqueFd fd(
        ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd) {
      if (errno == EEXIST) continue;
      return false;
    }
    temporary_ = std::move(candidate);
    guard_.guard(temporary_);
    // The new log keeps the permissions of the one it replaces.
    if (previous) fchmod(fd.get(), *previous);
    fd_ = std::move(fd);
    buffer_.attach(fd_.get());
    return true;
  }
  return false;
}

void LogFile::close() {
  prepare();
  commit();
}

void LogFile::prepare() {
  if (fd_) flush();
  if (fd_ && good() && !buffer_.failed() && settle()) return buffer_.release();
  fail();
}

void LogFile::prepareUnsynced() {
  if (fd_) flush();
  if (fd_ && good() && !buffer_.failed() && ::close(fd_.release()) == 0) return buffer_.release();
  fail();
}

void LogFile::commit() {
  if (!good()) return;
  if (temporary_.empty()) return;
  if (rename(temporary_.c_str(), path_.c_str()) != 0) return fail();
  guard_.release();
  temporary_.clear();
}

bool LogFile::settle() {
  if (temporary_.empty()) return ::close(fd_.release()) == 0;
  return (fsync(fd_.get()) == 0 || errno == EINVAL) && ::close(fd_.release()) == 0;
}

void LogFile::fail() {
  setstate(std::ios::failbit);
  fd_.reset();
  discard();
}

}  // namespace vornix
