#pragma once

#include <cstddef>

namespace vornix {

// About how many bytes of stack the calling thread has left below the caller's frame. When the
// system cannot tell, the stack size limit of the process stands in for it.
std::size_t remainingStackBytes();

}  // namespace vornix
