#pragma once

// The specification layer: finding the specification file and the "general" folder, loading
// the file (TinyXML) into a DeclarationTable, the kinds and widths of declarations and
// constants, and the generalized operator library. It uses only common.

#include <map>
#include <memory>
#include <string>

#include "specification/element_declaration.h"

namespace vornix {

// Every declaration of the specification file, keyed by lower-cased name. Owns its records;
// read-only once loaded, so one table serves any number of checks.
class DeclarationTable {
 public:
  // Enters a variable, signal or port; throws Error "element '<name>' was already declared"
  // when the name is taken.
  void addDeclaration(std::unique_ptr<ElementDeclaration> record);
  // Enters a function parameter, replacing whatever had its name.
  void setDeclaration(std::unique_ptr<ElementDeclaration> record);
  // Exact lookup; null when absent.
  const ElementDeclaration* findDeclaration(const std::string& key) const;

  std::size_t size() const { return entries_.size(); }
  const std::map<std::string, std::unique_ptr<ElementDeclaration>>& entries() const {
    return entries_;
  }

 private:
  std::map<std::string, std::unique_ptr<ElementDeclaration>> entries_;
};

}  // namespace vornix
