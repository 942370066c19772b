#include "lsp/environment_cache.h"

namespace vornix {

std::shared_ptr<const CheckEnvironment> EnvironmentCache::environmentFor(
    const std::string& folder, const std::string& option) {
  auto key = std::make_pair(folder, option);
  auto found = entries_.find(key);
  if (found != entries_.end()) return found->second;
  std::shared_ptr<const CheckEnvironment> environment = loadCheckEnvironment(fs_, folder, option);
  entries_.emplace(std::move(key), environment);
  return environment;
}

}  // namespace vornix
