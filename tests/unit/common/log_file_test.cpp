#include "common/log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace vornix {
namespace {

namespace fs = std::filesystem;

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vornix-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/prog.log";
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // Every name in the folder, so that a temporary file left behind shows.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string folder_;
  std::string path_;
};

TEST_F(LogFileTest, AnEarlierLogStaysUntilTheNewOneIsComplete) {
  write(path_, "earlier log");
  chmod(path_.c_str(), 0640);
  LogFile log(path_);
  ASSERT_TRUE(log);
  log << std::string(200000, 'x');  // more than the buffer holds: part of it is on disk already
  EXPECT_EQ(read(path_), "earlier log");
  log.close();
  EXPECT_TRUE(log);
  EXPECT_EQ(read(path_), std::string(200000, 'x'));
  EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"});
  struct stat info {};
  ASSERT_EQ(stat(path_.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);  // the permissions of the log it replaced
}

TEST_F(LogFileTest, ALogNeverClosedLeavesNothingBehind) {
  write(path_, "earlier log");
  {
    LogFile log(path_);
    ASSERT_TRUE(log);
    log << std::string(100000, 'x');
  }
  EXPECT_EQ(read(path_), "earlier log");
  EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"});

  std::string fresh = folder_ + "/new.log";
  { LogFile log(fresh); }
  EXPECT_FALSE(fs::exists(fresh));
  EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"});
}

TEST_F(LogFileTest, ASymbolicLinkIsReplacedNeverFollowed) {
  write(folder_ + "/victim", "someone else's file");
  fs::create_symlink(folder_ + "/victim", path_);
  LogFile log(path_);
  log << "log";
  log.close();
  EXPECT_TRUE(log);
  EXPECT_FALSE(fs::is_symlink(path_));
  EXPECT_EQ(read(path_), "log");
  EXPECT_EQ(read(folder_ + "/victim"), "someone else's file");

  fs::remove(path_);
  fs::create_symlink("/dev/full", path_);
  LogFile second(path_);
  second << "log";
  second.close();
  EXPECT_TRUE(second);
  EXPECT_EQ(read(path_), "log");
}

TEST_F(LogFileTest, AFifoIsWrittenInPlace) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  int reader = open(path_.c_str(), O_RDONLY | O_NONBLOCK);  // so that the writer need not wait
  ASSERT_GE(reader, 0);
  LogFile log(path_);
  log << "through the pipe";
  log.close();
  EXPECT_TRUE(log);
  char text[64] = {};
  EXPECT_EQ(::read(reader, text, sizeof text), 16);
  EXPECT_STREQ(text, "through the pipe");
  ::close(reader);
  EXPECT_TRUE(fs::is_fifo(path_));
  EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"});
}

TEST_F(LogFileTest, ADirectoryOrAMissingFolderIsNotOpened) {
  fs::create_directory(path_);
  EXPECT_FALSE(LogFile(path_));
  EXPECT_TRUE(fs::is_directory(path_));
  EXPECT_FALSE(LogFile(folder_ + "/missing/prog.log"));
  EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"});
}

TEST_F(LogFileTest, AReadOnlyLogOrFolderIsNotOpenedAndNothingChanges) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  write(path_, "earlier log");
  chmod(path_.c_str(), 0444);
  EXPECT_FALSE(LogFile(path_));
  chmod(path_.c_str(), 0644);
  chmod(folder_.c_str(), 0555);  // the log may be written, but nothing can be made beside it
  EXPECT_FALSE(LogFile(path_));
  EXPECT_EQ(read(path_), "earlier log");
  EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"});
}

// A disk that fills while the log is written (a file size limit, with SIGXFSZ ignored so that
// the writes fail instead of ending the process): the earlier log stays, no partial one is left.
TEST_F(LogFileTest, AFailedWriteKeepsTheEarlierLog) {
  write(path_, "earlier log");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    LogFile log(path_);
    log << std::string(100000, 'x');
    log.close();
    _exit(log ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(read(path_), "earlier log");
  EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"});
}

TEST_F(LogFileTest, ADeviceThatFailsEveryWriteFailsTheClose) {
  std::string device = folder_ + "/full";
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a device node here";
  }
  LogFile log(device);
  ASSERT_TRUE(log);
  log << "lost";
  log.close();
  EXPECT_FALSE(log);
}

// The longest names a log can have: its temporary name is shortened to fit the folder.
TEST_F(LogFileTest, ALogWithTheLongestNameIsWritten) {
  for (std::size_t length : {233u, 234u, 251u, 255u}) {
    std::string path = folder_ + "/" + std::string(length - 4, 'p') + ".log";
    LogFile log(path);
    ASSERT_TRUE(log) << length;
    log << "log";
    log.close();
    EXPECT_TRUE(log) << length;
    EXPECT_EQ(read(path), "log");
    fs::remove(path);
  }
  EXPECT_TRUE(entries().empty());
}

// prepare() leaves the new file complete beside the old one; commit() puts it in place.
TEST_F(LogFileTest, PreparedFilesAppearOnlyWhenCommitted) {
  write(path_, "earlier log");
  LogFile log(path_);
  log << "new log";
  log.prepare();
  ASSERT_TRUE(log);
  EXPECT_EQ(read(path_), "earlier log");
  EXPECT_EQ(entries().size(), 2u);
  log.commit();
  EXPECT_TRUE(log);
  EXPECT_EQ(read(path_), "new log");
  EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"});
}

// A signal that ends the run while the log is being written takes the new file with it; the
// process still ends by that signal.
TEST_F(LogFileTest, ACatchableSignalLeavesNoTemporaryFile) {
  write(path_, "earlier log");
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      LogFile log(path_);
      log << std::string(100000, 'x');
      raise(signal);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << signal;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(read(path_), "earlier log");
    EXPECT_EQ(entries(), std::vector<std::string>{"prog.log"}) << signal;
  }
}

// A run of many programs holds every log complete beside its place until its end: a signal
// then takes all of them with it.
TEST_F(LogFileTest, ASignalTakesEveryHeldLogWithIt) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<std::unique_ptr<LogFile>> held;
    for (int n = 0; n < 1500; ++n) {
      held.push_back(std::make_unique<LogFile>(path_ + std::to_string(n)));
      *held.back() << "log " << n;
      held.back()->prepareUnsynced();
    }
    raise(SIGTERM);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

}  // namespace
}  // namespace vornix
