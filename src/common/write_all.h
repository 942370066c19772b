#pragma once

#include <string_view>

namespace vornix {

// Writes all of `bytes` to the descriptor, resuming after partial writes and interruptions.
// False when a write fails or writes nothing; how much was written then is unknown.
bool writeAll(int fd, std::string_view bytes);

}  // namespace vornix
