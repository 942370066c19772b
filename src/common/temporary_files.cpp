#include "common/temporary_files.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace vornix {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

std::atomic<const char*> slots[kTemporaryFileSlots];
std::atomic<unsigned> nextSlot{0};  // where the search for a free slot starts
std::once_flag handlersInstalled;

void removeAndReraise(int signal) {
  for (auto& slot : slots) {
    if (const char* path = slot.exchange(nullptr)) unlink(path);
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal);
  pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
  raise(signal);
}

void installHandlers() {
  for (int signal : kSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    if (current.sa_handler != SIG_DFL) continue;  // someone else's handler stays
    struct sigaction handler {};
    handler.sa_handler = removeAndReraise;
    sigfillset(&handler.sa_mask);
    sigaction(signal, &handler, nullptr);
  }
}

sigset_t handledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal : kSignals) sigaddset(&set, signal);
  return set;
}

}  // namespace

void TemporaryFileGuard::guard(const std::string& path) {
  release();
  std::call_once(handlersInstalled, installHandlers);
  const unsigned start = nextSlot.fetch_add(1, std::memory_order_relaxed);
  for (unsigned step = 0; step < kTemporaryFileSlots; ++step) {
    const int slot = static_cast<int>((start + step) % kTemporaryFileSlots);
    const char* expected = nullptr;
    if (slots[slot].compare_exchange_strong(expected, path.c_str())) {
      slot_ = slot;
      return;
    }
  }
}

void TemporaryFileGuard::release() {
  if (slot_ < 0) return;
  slots[slot_].store(nullptr);
  slot_ = -1;
}

SignalsHeld::SignalsHeld() {
  sigset_t held = handledSignals();
  pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

SignalsHeld::~SignalsHeld() {
  pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

}  // namespace vornix
