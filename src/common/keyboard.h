#pragma once

namespace vornix {

// Waits for one key press on the console.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  virtual void waitForKey() = 0;
};

// Reads one key without echo when standard input is a terminal; returns at once otherwise,
// so scripts and pipes never block.
class TerminalKeyboard : public Keyboard {
 public:
  void waitForKey() override;
};

}  // namespace vornix
