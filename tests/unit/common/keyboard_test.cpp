#include "common/keyboard.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace vornix {
namespace {

constexpr tcflag_t kCookedModes = ECHO | ICANON;

// A pseudo-terminal in its usual cooked mode, and a child process waiting for a key on it.
class KeyboardWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    termios modes{};
    ASSERT_EQ(tcgetattr(slave_, &modes), 0);
    modes.c_lflag |= kCookedModes;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &modes), 0);
    child_ = fork();
    ASSERT_GE(child_, 0);
    if (child_ == 0) {
      // A group of its own, with its parent in the same session: a group whose members' parents
      // are all outside the session (as under a test runner that starts a session per test)
      // is orphaned, and the system then ignores stop signals sent to it.
      setpgid(0, 0);
      dup2(slave_, STDIN_FILENO);
      close(master_);
      TerminalKeyboard().waitForKey();
      _exit(0);
    }
    ASSERT_TRUE(waitForRawMode()) << "the child never switched the terminal";
  }
  void TearDown() override {
    if (child_ > 0 && !finished_) {  // a failed test may leave it waiting or stopped
      kill(child_, SIGKILL);
      waitpid(child_, nullptr, 0);
    }
    close(master_);
    close(slave_);
  }

  // Waits (a few seconds at most) until the child has turned echo and line editing off.
  bool waitForRawMode() const {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      if ((modes() & kCookedModes) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  tcflag_t modes() const {
    termios now{};
    tcgetattr(slave_, &now);
    return now.c_lflag;
  }
  // The child's next change of state (`options` as for waitpid); -1 when none came in time.
  int nextChange(int options = 0) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      pid_t changed = waitpid(child_, &status, options | WNOHANG);
      if (changed == child_) return status;
      if (changed < 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "the child did not change state";
    return -1;
  }
  int finish() {
    int status = nextChange();
    finished_ = WIFEXITED(status) || WIFSIGNALED(status);
    return status;
  }

  int master_ = -1;
  int slave_ = -1;
  pid_t child_ = -1;
  bool finished_ = false;
};

TEST_F(KeyboardWaitTest, AKeyEndsTheWaitAndRestoresTheTerminal) {
  ASSERT_EQ(write(master_, "x", 1), 1);
  int status = finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(modes() & kCookedModes, kCookedModes);
}

// Ctrl-C at the wait: the terminal gets its modes back, then the signal ends the process as it
// would have (a shell shows status 130).
TEST_F(KeyboardWaitTest, AnInterruptRestoresTheTerminalAndStillEndsTheProcess) {
  ASSERT_EQ(kill(child_, SIGINT), 0);
  int status = finish();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGINT);
  EXPECT_EQ(modes() & kCookedModes, kCookedModes);
}

TEST_F(KeyboardWaitTest, ATerminationRequestRestoresTheTerminalToo) {
  ASSERT_EQ(kill(child_, SIGTERM), 0);
  int status = finish();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_EQ(modes() & kCookedModes, kCookedModes);
}

// Ctrl-Z: the process stops with the terminal restored and, once continued, waits on.
TEST_F(KeyboardWaitTest, AStopRestoresTheTerminalAndTheWaitGoesOnAfterwards) {
  ASSERT_EQ(kill(child_, SIGTSTP), 0);
  int status = nextChange(WUNTRACED);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_EQ(modes() & kCookedModes, kCookedModes);
  ASSERT_EQ(kill(child_, SIGCONT), 0);
  ASSERT_TRUE(waitForRawMode());
  ASSERT_EQ(write(master_, "x", 1), 1);
  status = finish();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(modes() & kCookedModes, kCookedModes);
}

}  // namespace
}  // namespace vornix
