#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "report/finding.h"
#include "report/finding_filter.h"
#include "report/rule_levels.h"

namespace vornix {

enum class ColorMode { Auto, Always, Never };
enum class DiagnosticsFormat { None, Gcc };

// Everything the command line asks for. The positionals are read as the two plain arguments
// always were, the micro-program, then the specification name; when --spec (or the project
// file) names the specification, every positional is a program.
struct Options {
  bool help = false;
  bool version = false;
  bool quiet = false;
  bool verbose = false;
  bool lsp = false;
  bool format = false;   // --format: lay the positionals out instead of checking
  bool check = false;    // --check: with --format, only list the files not formatted
  bool inPlace = false;  // --in-place: with --format, rewrite the files
  bool listRules = false;
  std::optional<Rule> explain;  // --explain=RULE
  std::optional<std::string> specFile;
  std::optional<std::string> generalFolder;
  std::optional<std::string> jsonFile;   // "-" is standard output
  std::optional<std::string> sarifFile;  // "-" is standard output
  DiagnosticsFormat diagnostics = DiagnosticsFormat::None;
  ColorMode color = ColorMode::Auto;
  FailLevel failOn = FailLevel::Never;
  // -Wno-RULE, -WRULE, -Werror=RULE, -Werror, over the project file's [rules] levels.
  RuleSettings rules;
  std::optional<std::string> configFile;  // --config=FILE: the project file to read
  bool noConfig = false;                  // --no-config: read none
  std::optional<std::string> logFile;     // --log=FILE
  std::optional<std::string> logDir;      // --log-dir=DIR (or the project's log-dir)
  bool noLog = false;
  bool noSourceLines = false;
  std::optional<unsigned> jobs;              // -j N: the threads a run may use
  std::optional<std::string> writeBaseline;  // --write-baseline=FILE
  bool showBaselined = false;                // --show-baselined
  // From the project file; the options above override what it says.
  std::string projectFile;              // the project file read; empty when none was
  std::optional<std::string> baseline;  // --baseline=FILE (or the project's baseline)
  std::vector<std::string> positionals;
};

// The outcome of reading a command line: the options, or the one-line reason it was refused
// ("unknown option '--x'"), without the program name.
struct CommandLine {
  Options options;
  std::string error;
  bool anyOption = false;  // at least one option was given ("--" is none)
  bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name. An argument that begins with "-" (other than
// "-" itself) is an option wherever it stands, until "--"; everything after "--" is positional.
// What the arguments leave unset keeps its value in `defaults` (a project file's settings).
CommandLine parseCommandLine(const std::vector<std::string>& arguments, Options defaults = {});

// Whether the findings text gets colour: always, never, or when the stream is a terminal, TERM
// (null when unset) is not "dumb" and NO_COLOR (null when unset) is unset or empty.
bool colorEnabled(ColorMode mode, bool terminal, const char* noColor, const char* term);

// "Vornix: <error>\nTry 'Vornix --help'.\n"
std::string refusalText(std::string_view error);

}  // namespace vornix
