#pragma once

#include <string>
#include <string_view>

namespace vornix {

// Appends `text` as a JSON string: in quotes, with the escapes JSON requires, and U+FFFD in
// place of every stretch of bytes that is not valid UTF-8 (as a decoder that replaces them
// groups them). For the messages that are too large to build as JSON values first.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace vornix
