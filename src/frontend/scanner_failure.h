#pragma once

#include <stdexcept>
#include <string>

namespace vornix {

// A fatal scanner error ("input in flex scanner failed", "fatal error - scanner input buffer
// overflow", running out of memory): the scan cannot go on. The command line prints the text on
// standard error and exits with status 2; a long-running caller can go on with another program.
class ScannerFailure : public std::runtime_error {
 public:
  explicit ScannerFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vornix
