#pragma once

#include <vector>

class TiXmlDocument;

namespace vornix {

// Whether the XML library counted the columns of a parsed document in UTF-8 characters (the
// text starts with a byte order mark, or its first declaration names UTF-8 or no encoding)
// rather than in bytes. `text` is the document's text as it was parsed.
bool countsCharacters(const TiXmlDocument& document, const std::vector<char>& text);

// The byte column (from 1) in `text` of the row and column (both from 1) that the library
// counts: tabs stop every four columns and, when `characters`, a character of several bytes is
// one column and a byte order mark none. A column past the end of its row gives the row's end.
int byteColumn(const std::vector<char>& text, int row, int column, bool characters);

}  // namespace vornix
