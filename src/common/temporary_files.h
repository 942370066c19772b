#pragma once

#include <signal.h>

#include <string>

namespace vornix {

// The named temporary files of a run that a catchable signal must not leave behind.
//
// A registered name is removed by a handler of SIGINT, SIGTERM, SIGHUP and SIGQUIT (and SIGPIPE
// when it is not ignored), which then ends the process with the same signal, as if the handler
// had not been there. A signal the process ignored at start-up stays ignored. The handlers are put
// in place with the first registration. SIGKILL cannot be caught: a file made just before it
// stays behind under its temporary name.
//
// This is the one piece of process-wide state of the checker: a signal handler has nothing else
// to go on. The registry holds pointers to the owners' texts, which must stay unchanged while
// registered; a full registry (more than kTemporaryFileSlots files at once) leaves a file
// unguarded, never unremoved at a normal end. A run of many programs holds every log until its
// end, so the registry has room for thousands; a new name is put from a rotating start, so that
// guarding costs no search of the slots taken.
inline constexpr int kTemporaryFileSlots = 4096;

class TemporaryFileGuard {
 public:
  TemporaryFileGuard() = default;
  ~TemporaryFileGuard() { release(); }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

  // Guards `path` until release(). `path` must outlive the guard unchanged.
  void guard(const std::string& path);
  // Stops guarding; the file itself is left alone (renamed into place or removed by its owner).
  void release();

 private:
  int slot_ = -1;
};

// Blocks the signals the registry handles for the life of the object, so that a file can be
// made and registered in one step.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace vornix
