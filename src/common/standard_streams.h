#pragma once

namespace vornix {

// Opens each of the descriptors 0, 1 and 2 that is closed on /dev/null, so that no file the
// program opens later can take the place of standard input, output or error (the console trace
// would otherwise land in the log). False when one of them cannot be opened.
bool openClosedStandardStreams();

}  // namespace vornix
