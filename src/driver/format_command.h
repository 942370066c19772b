#pragma once

#include <iosfwd>

namespace vornix {

class FileSystem;
struct Options;
struct Streams;

// `Vornix --format [--check | --in-place] FILE...`: lays each micro-program out canonically and
// prints it on standard output, lists the files that are not formatted (--check), or rewrites
// them (--in-place). A file that cannot be read or has a syntax error is named on standard error
// with the place of its first error and left alone. 0 when every file went through (and, with
// --check, was formatted already), 1 otherwise.
int runFormat(const Options& options, FileSystem& fs, std::istream& input, const Streams& streams);

}  // namespace vornix
