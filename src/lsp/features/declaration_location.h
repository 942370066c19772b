#pragma once

#include <string_view>

#include "lsp/workspace/document_index.h"
#include "specification/declaration_sites.h"

namespace vornix {

// The start tag of a declaration in the text of its specification file, from its "<" to its
// ">", found on the site's row at the site's column. An empty span at the row's start when
// the text does not match the site (the file changed since it was read).
TextSpan startTagSpan(std::string_view specificationText, const DeclarationSite& site);

}  // namespace vornix
