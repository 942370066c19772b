#include "common/stack_space.h"

#include <pthread.h>
#include <sys/resource.h>

#include <cstdint>

namespace vornix {
namespace {

constexpr std::size_t kUsualStackLimit = 8u << 20;

std::size_t stackSizeLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return kUsualStackLimit;
  }
  return static_cast<std::size_t>(limit.rlim_cur);
}

}  // namespace

std::size_t remainingStackBytes() {
  pthread_attr_t attributes;
  if (pthread_getattr_np(pthread_self(), &attributes) != 0) return stackSizeLimit();
  void* lowest = nullptr;
  std::size_t size = 0;
  int status = pthread_attr_getstack(&attributes, &lowest, &size);
  pthread_attr_destroy(&attributes);
  auto bottom = reinterpret_cast<std::uintptr_t>(lowest);
  auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (status != 0 || here <= bottom || here - bottom > size) return stackSizeLimit();
  return here - bottom;
}

}  // namespace vornix
