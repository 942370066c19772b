#pragma once

#include <map>
#include <string>

namespace vornix {

// Where one declaration stands in the specification file: the row and column of its
// element's "<" as TinyXML reports them (from 1; TinyXML advances the column of a tab to the
// next multiple of four).
struct DeclarationSite {
  int row = 0;
  int column = 0;
  std::string element;   // "variable", "signal", "port" or "param"
  std::string function;  // the function a parameter belongs to; empty otherwise
};

// The declarations of a specification file, given its bytes (the ones the loader was given),
// by lower-cased name, walked as the loader walks them (variables, signals, ports, then
// parameters), a later one of a name replacing an earlier. Empty when the bytes are no
// well-formed document.
std::map<std::string, DeclarationSite> findDeclarationSites(const std::string& bytes);

}  // namespace vornix
