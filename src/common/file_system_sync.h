#pragma once

#include <string>
#include <vector>

namespace vornix {

// Gets every file written so far on the file systems that hold the folders of `paths` onto the
// disk: one syncfs(2) for each file system, however many of the files lie on it. False when a
// folder cannot be opened or a sync fails.
bool syncFileSystems(const std::vector<std::string>& paths);

}  // namespace vornix
