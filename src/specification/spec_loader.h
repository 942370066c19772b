#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "specification/document_shape.h"

namespace vornix {

class DeclarationTable;
class FileSystem;

// Reads the specification file at `path` into `table`, printing its progress and every problem
// on `console`. False when the document could not be read or its structure is missing. Only a
// regular file (or a link to one) can be read.
bool loadSpecification(DeclarationTable& table, const std::string& path, FileSystem& fs,
                       std::ostream& console);

// The same for the file at `path` read already: `bytes` are its contents, std::nullopt when it
// could not be read.
bool loadSpecificationRead(DeclarationTable& table, const std::string& path,
                           const std::optional<std::string>& bytes, std::ostream& console);

// The loader's words for a file it cannot read ("Failed to open file").
const char* specificationOpenFailure();

// The limits on a document's shape that the loader applies (see loadSpecificationText).
ShapeLimits specificationShapeLimits();

// The same for the bytes of a specification file already read. A document that nests its
// elements too deeply or gives one element too many attributes for the XML library to handle
// safely and quickly is refused with a "Spec Error: " line that gives its row and column.
bool loadSpecificationText(DeclarationTable& table, const std::string& bytes,
                           std::ostream& console);

}  // namespace vornix
