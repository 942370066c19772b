#include "driver/run.h"

namespace vornix {

int runProgram(const std::vector<std::string>&, FileSystem&, std::ostream&) { return kNoLog; }

}  // namespace vornix
