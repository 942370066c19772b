#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornix {

// The local path of a "file" URI (percent escapes decoded, an empty or "localhost" authority
// accepted); nothing for other schemes, other hosts, or a path that decodes to a NUL byte.
std::optional<std::string> pathFromUri(std::string_view uri);

// The "file" URI of an absolute path; every byte other than an unreserved character or "/"
// is percent-escaped.
std::string uriFromPath(std::string_view path);

}  // namespace vornix
