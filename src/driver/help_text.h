#pragma once

#include <string>
#include <string_view>

namespace vornix {

// What --help prints: the calls, the options, the search rules and the exit statuses.
std::string_view helpText();

// What --version prints: "Vornix <version>\n".
std::string versionText();

}  // namespace vornix
