#pragma once

namespace vornix {

// Waits for one key press on the console.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual void waitForKey() = 0;
};

// Reads one key without echo when standard input is a terminal; returns at once otherwise,
// so scripts and pipes never block. The terminal gets its modes back on every way out of the
// wait, signals such as Ctrl-C included; the signal then has its usual effect.
class TerminalKeyboard : public Keyboard {
 public:
  void waitForKey() override;
};

}  // namespace vornix
