#pragma once

#include <map>
#include <memory>
#include <string>

#include "specification/element_declaration.h"

namespace vornix {

// Every declaration of the specification file and every constant of the micro-program,
// keyed by lower-cased name (constants: "<kind code>-<text>"). Owns its records.
class DeclarationTable {
 public:
  // Enters a variable, signal or port; throws Error "element '<name>' was already declared"
  // when the name is taken.
  void addDeclaration(std::unique_ptr<ElementDeclaration> record);
  // Enters a function parameter, replacing whatever had its name.
  void setDeclaration(std::unique_ptr<ElementDeclaration> record);
  // Exact lookup; null when absent.
  const ElementDeclaration* findDeclaration(const std::string& key) const;
  // The record of a constant, created on first use.
  const ElementDeclaration* constantDeclaration(const std::string& text, ElementKind kind);

  std::size_t size() const { return entries_.size(); }
  const std::map<std::string, std::unique_ptr<ElementDeclaration>>& entries() const {
    return entries_;
  }

 private:
  std::map<std::string, std::unique_ptr<ElementDeclaration>> entries_;
};

}  // namespace vornix
