#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vornix {

// What the specification lint finds; each kind a rule of the findings outputs.
enum class SpecRule : std::uint8_t {
  UnknownElement,    // an element the loader never reads
  UnknownAttribute,  // an attribute the loader never reads
  BadValue,          // a value read differently from what was written, or a declaration dropped
  Duplicate,         // a parameter declared again: the one read last stays
  LoadError,         // the load fails: the loader's own message
};

// One finding, at the row and column (both from 1, the column in bytes, a tab one of them) of
// the first character of its element or attribute. `nearest` is the known name closest to an
// unknown one (empty when none is close).
struct SpecFinding {
  SpecRule rule = SpecRule::LoadError;
  std::string message;
  int row = 1;
  int column = 1;
  std::string nearest;
};

// Reads the bytes of a specification file the way the loader reads them and returns, in
// document order, every element or attribute the loader ignores, every value it reads
// differently from what was written or declaration it drops, every parameter declared twice,
// and, when the load fails, the failure with the loader's message where it happened. Prints
// nothing.
std::vector<SpecFinding> lintSpecification(const std::string& bytes);

}  // namespace vornix
