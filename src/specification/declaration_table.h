#pragma once

#include <map>
#include <memory>
#include <string>

#include "specification/element_declaration.h"

namespace vornix {

// Every declaration of the specification file, keyed by lower-cased name, and every constant of
// the micro-program, keyed "<kind code>-<text>" in a map of their own: a declared name that
// looks like a constant's key never shares a record with the constant. Owns its records.
class DeclarationTable {
 public:
  // Enters a variable, signal or port; throws Error "element '<name>' was already declared"
  // when the name is taken.
  void addDeclaration(std::unique_ptr<ElementDeclaration> record);
  // Enters a function parameter, replacing whatever had its name.
  void setDeclaration(std::unique_ptr<ElementDeclaration> record);
  // Exact lookup among the declared elements; null when absent. Constants are never found here.
  const ElementDeclaration* findDeclaration(const std::string& key) const;
  // The record of a constant, created on first use.
  const ElementDeclaration* constantDeclaration(const std::string& text, ElementKind kind);

  using RecordMap = std::map<std::string, std::unique_ptr<ElementDeclaration>>;

  // Declared elements and constants together.
  std::size_t size() const { return entries_.size() + constants_.size(); }
  const RecordMap& entries() const { return entries_; }
  const RecordMap& constants() const { return constants_; }

 private:
  RecordMap entries_;
  RecordMap constants_;
};

}  // namespace vornix
