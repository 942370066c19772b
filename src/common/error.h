#pragma once

#include <stdexcept>
#include <string>

namespace vornix {

// The checker's one exception type for conditions that stop a run.
class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& message) : std::runtime_error(message) {}

  // The console form: "Error: <message>.\n".
  std::string displayText() const { return "Error: " + std::string(what()) + ".\n"; }
};

}  // namespace vornix
