#pragma once

#include <iosfwd>
#include <string>

namespace vornix {

class DeclarationTable;
class FileSystem;

// Reads the specification file at `path` into `table`, printing its progress and every problem
// on `console`. False when the document could not be read or its structure is missing.
bool loadSpecification(DeclarationTable& table, const std::string& path, FileSystem& fs,
                       std::ostream& console);

}  // namespace vornix
