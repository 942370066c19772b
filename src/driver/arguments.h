#pragma once

#include <string>

namespace vornix {

// The micro-program's base name from the first argument: the directory part is kept and the
// first dot-free run of the last component follows it ("../d/prog.txt" gives "../d/prog").
std::string programBaseName(const std::string& argument);

// The specification file name from the second argument: everything from the first dot is
// replaced by ".spec" and the result is lower-cased ("Cpu.Xml" gives "cpu.spec").
std::string specificationFileName(const std::string& argument);

}  // namespace vornix
