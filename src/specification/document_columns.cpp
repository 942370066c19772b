#include "specification/document_columns.h"

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <utility>

namespace vornix {
namespace {

constexpr int kTabSize = 4;  // the library's default
constexpr unsigned char kUtf8Lead = 0xef;

// Gives access to the library's comparison of names, which its encoding detection uses.
class Names : public TiXmlBase {
 public:
  static bool sameIgnoringCase(const std::string& name, const char* known) {
    return StringEqual(name.c_str(), known, true, TIXML_ENCODING_UNKNOWN);
  }
};

bool startsWithByteOrderMark(const std::vector<char>& text) {
  return text.size() >= 3 && static_cast<unsigned char>(text[0]) == kUtf8Lead &&
         static_cast<unsigned char>(text[1]) == 0xbb && static_cast<unsigned char>(text[2]) == 0xbf;
}

// The offset where row `row` (from 1) of the text starts; the text's end past its last row.
std::size_t rowStart(const std::vector<char>& text, int row) {
  std::size_t at = 0;
  for (int current = 1; current < row; ++current) {
    auto end = std::find(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), '\n');
    if (end == text.end()) return text.size();
    at = static_cast<std::size_t>(end - text.begin()) + 1;
  }
  return at;
}

// How many bytes the character at `p` takes and how many columns the library gives it.
std::pair<int, int> character(const unsigned char* p, bool characters) {
  if (*p == '\t' || !characters) return {1, 1};
  if (*p == kUtf8Lead && p[1] && p[2]) {
    bool invisible =
        (p[1] == 0xbb && p[2] == 0xbf) || (p[1] == 0xbf && (p[2] == 0xbe || p[2] == 0xbf));
    return {3, invisible ? 0 : 1};
  }
  return {std::max(1, TiXmlBase::utf8ByteTable[*p]), 1};
}

}  // namespace

bool countsCharacters(const TiXmlDocument& document, const std::vector<char>& text) {
  if (startsWithByteOrderMark(text)) return true;
  for (const TiXmlNode* node = document.FirstChild(); node; node = node->NextSibling()) {
    const TiXmlDeclaration* declaration = node->ToDeclaration();
    if (!declaration) continue;
    const std::string encoding = declaration->Encoding();
    return encoding.empty() || Names::sameIgnoringCase(encoding, "UTF-8") ||
           Names::sameIgnoringCase(encoding, "UTF8");
  }
  return false;
}

int byteColumn(const std::vector<char>& text, int row, int column, bool characters) {
  const std::size_t start = rowStart(text, row);
  std::size_t at = start;
  int counted = 1;  // the column of the byte at `at`
  while (at < text.size() && text[at] != '\n' && text[at] != '\0' && counted < column) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data() + at);
    auto [bytes, columns] = character(p, characters);
    if (*p == '\t') columns = ((counted - 1) / kTabSize + 1) * kTabSize + 1 - counted;
    at = std::min(text.size(), at + static_cast<std::size_t>(bytes));
    counted += columns;
  }
  return static_cast<int>(at - start) + 1;
}

}  // namespace vornix
