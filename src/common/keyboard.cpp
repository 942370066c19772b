#include "common/keyboard.h"

#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "common/unique_fd.h"

namespace vornix {
namespace {

// The signals that end or stop a process from its terminal, or end it when the terminal goes.
sigset_t terminalSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) sigaddset(&signals, signal);
  return signals;
}

// Waits until a key can be read (and reads it) or one of the signals behind `signalFd` comes;
// returns that signal's number, or 0 for a key, the end of the input or an error.
int awaitKeyOrSignal(int signalFd) {
  pollfd sources[] = {{STDIN_FILENO, POLLIN, 0}, {signalFd, POLLIN, 0}};
  for (;;) {
    if (poll(sources, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return 0;
    }
    if (sources[1].revents & POLLIN) {
      signalfd_siginfo info{};
      if (read(signalFd, &info, sizeof info) == sizeof info)
        return static_cast<int>(info.ssi_signo);
      continue;
    }
    char key = 0;
    [[maybe_unused]] ssize_t got = read(STDIN_FILENO, &key, 1);
    return 0;
  }
}

}  // namespace

// The terminal signals are held back while the terminal is in raw mode and taken through a
// descriptor instead, so that the terminal is always restored first; the signal is then sent
// again to do what it would have done: end the process, stop it (the wait goes on once it is
// continued), or whatever its handler does.
void TerminalKeyboard::waitForKey() {
  if (!isatty(STDIN_FILENO)) return;
  termios saved{};
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return;
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;

  const sigset_t signals = terminalSignals();
  sigset_t previous;
  if (pthread_sigmask(SIG_BLOCK, &signals, &previous) != 0) return;
  UniqueFd signalFd(signalfd(-1, &signals, SFD_CLOEXEC));
  while (signalFd && tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    int signal = awaitKeyOrSignal(signalFd.get());
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    if (signal == 0) break;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    raise(signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace vornix
