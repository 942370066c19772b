/*
 * Converts between file URIs and paths, byte by byte. pathFromUri gives nothing for another
 * scheme, a foreign host or a NUL byte; uriFromPath escapes each byte that is neither unreserved
 * nor a slash, so an absolute path without NUL bytes comes back unchanged from a trip through
 * both.
 */
#include "lsp/workspace/uri.h"

#include <cctype>

namespace vornix {
namespace {

constexpr std::string_view kFileScheme = "file://";

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes an unsigned char because std::isalnum is undefined for the negative values a plain char
// can have.
bool isUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

bool startsWithSchemeIgnoringCase(std::string_view uri) {
  if (uri.size() < kFileScheme.size()) return false;
  for (std::size_t i = 0; i < kFileScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(uri[i])) != kFileScheme[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> pathFromUri(std::string_view uri) {
  if (!startsWithSchemeIgnoringCase(uri)) return std::nullopt;
  uri.remove_prefix(kFileScheme.size());
  std::size_t slash = uri.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  std::string_view authority = uri.substr(0, slash);
  if (!authority.empty() && authority != "localhost") return std::nullopt;
  std::string_view encoded = uri.substr(slash);
  // The query and fragment are cut off before decoding, so an escaped %3F stays in the path as a
  // question mark.
  encoded = encoded.substr(0, encoded.find_first_of("?#"));
  std::string path;
  path.reserve(encoded.size());
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    char c = encoded[i];
    // A percent sign without two hex digits after it is kept as it stands; %20 becomes 2 * 16 + 0
    // = 32, a space.
    if (c == '%' && i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 &&
        hexValue(encoded[i + 2]) >= 0) {
      c = static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
      i += 2;
    }
    if (c == '\0') return std::nullopt;
    path.push_back(c);
  }
  return path;
}

std::string uriFromPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri(kFileScheme);
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (isUnreserved(byte) || c == '/') {
      uri.push_back(c);
    } else {
      uri.push_back('%');
      uri.push_back(kHex[byte >> 4]);
      uri.push_back(kHex[byte & 0xF]);
    }
  }
  return uri;
}

}  // namespace vornix
