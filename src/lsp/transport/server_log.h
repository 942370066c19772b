#pragma once

#include <ostream>

namespace vornix {

inline constexpr char kServerName[] = "vornix-ls";

// Starts a line of the server's own log (standard error for an editor): each names the server.
inline std::ostream& logLine(std::ostream& log) {
  return log << kServerName << ": ";
}

}  // namespace vornix
