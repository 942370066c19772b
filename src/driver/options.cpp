#include "driver/options.h"

#include <getopt.h>

#include <array>
#include <string_view>
#include <utility>

#include "report/rule_description.h"

namespace vornix {
namespace {

// Codes of the options that have no short form; above any character.
enum LongOnly : int {
  kSpec = 256,
  kGeneral,
  kDiagnostics,
  kColor,
  kJson,
  kSarif,
  kFailOn,
  kLsp,
  kFormat,
  kCheck,
  kInPlace,
};

// "-": every positional comes back in order (as code 1), whatever POSIXLY_CORRECT says, so
// options stay options wherever they stand. ":": a missing value is reported as ':' and
// nothing is printed by the library itself.
constexpr char kShortOptions[] = "-:hVqvW:";

constexpr std::array<option, 16> kLongOptions{{
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"quiet", no_argument, nullptr, 'q'},
    {"verbose", no_argument, nullptr, 'v'},
    {"spec", required_argument, nullptr, kSpec},
    {"general", required_argument, nullptr, kGeneral},
    {"diagnostics", required_argument, nullptr, kDiagnostics},
    {"color", required_argument, nullptr, kColor},
    {"json", required_argument, nullptr, kJson},
    {"sarif", required_argument, nullptr, kSarif},
    {"fail-on", required_argument, nullptr, kFailOn},
    {"lsp", no_argument, nullptr, kLsp},
    {"format", no_argument, nullptr, kFormat},
    {"check", no_argument, nullptr, kCheck},
    {"in-place", no_argument, nullptr, kInPlace},
    {nullptr, 0, nullptr, 0},
}};

bool isOptionCode(int code) {
  if (code == 'h' || code == 'V' || code == 'q' || code == 'v' || code == 'W') return true;
  return code >= kSpec && code <= kInPlace;
}

template <typename Value, std::size_t N>
bool pickValue(std::string_view text,
               const std::array<std::pair<std::string_view, Value>, N>& choices, Value& value) {
  for (const auto& [name, choice] : choices) {
    if (text != name) continue;
    value = choice;
    return true;
  }
  return false;
}

std::string badValue(std::string_view value, std::string_view option, std::string_view allowed) {
  std::string text = "invalid value '";
  text += value;
  text += "' for '--";
  text += option;
  text += "' (";
  text += allowed;
  text += ")";
  return text;
}

// Applies -W<value>; only "no-RULE" is known.
std::string disableRule(std::string_view value, Options& options) {
  constexpr std::string_view kNo = "no-";
  std::optional<Rule> rule;
  if (value.substr(0, kNo.size()) == kNo) rule = ruleFromId(value.substr(kNo.size()));
  if (!rule) return "unknown option '-W" + std::string(value) + "'";
  options.disabledRules.insert(*rule);
  return "";
}

std::string fileValue(std::string_view value, std::string_view option,
                      std::optional<std::string>& target) {
  if (value.empty()) return "option '--" + std::string(option) + "' needs a value";
  target = std::string(value);
  return "";
}

// Applies one option with its value (empty when it takes none); the reason when refused.
std::string apply(int code, std::string_view value, Options& options) {
  constexpr std::array<std::pair<std::string_view, ColorMode>, 3> kColors{
      {{"auto", ColorMode::Auto}, {"always", ColorMode::Always}, {"never", ColorMode::Never}}};
  constexpr std::array<std::pair<std::string_view, FailLevel>, 3> kFailLevels{
      {{"never", FailLevel::Never}, {"error", FailLevel::Error}, {"warning", FailLevel::Warning}}};
  constexpr std::array<std::pair<std::string_view, DiagnosticsFormat>, 1> kFormats{
      {{"gcc", DiagnosticsFormat::Gcc}}};
  switch (code) {
    case 'h':
      options.help = true;
      return "";
    case 'V':
      options.version = true;
      return "";
    case 'q':
      options.quiet = true;
      return "";
    case 'v':
      options.verbose = true;
      return "";
    case kLsp:
      options.lsp = true;
      return "";
    case kFormat:
      options.format = true;
      return "";
    case kCheck:
      options.check = true;
      return "";
    case kInPlace:
      options.inPlace = true;
      return "";
    case 'W':
      return disableRule(value, options);
    case kSpec:
      return fileValue(value, "spec", options.specFile);
    case kGeneral:
      return fileValue(value, "general", options.generalFolder);
    case kJson:
      return fileValue(value, "json", options.jsonFile);
    case kSarif:
      return fileValue(value, "sarif", options.sarifFile);
    case kDiagnostics:
      return pickValue(value, kFormats, options.diagnostics)
                 ? ""
                 : badValue(value, "diagnostics", "gcc");
    case kColor:
      return pickValue(value, kColors, options.color)
                 ? ""
                 : badValue(value, "color", "auto, always or never");
    case kFailOn:
      return pickValue(value, kFailLevels, options.failOn)
                 ? ""
                 : badValue(value, "fail-on", "never, error or warning");
  }
  return "unknown option";
}

// The option as the user wrote it: the long form without "=value", or the short letter.
std::string optionName(int code, std::string_view argument) {
  if (argument.substr(0, 2) == "--") return std::string(argument.substr(0, argument.find('=')));
  return "-" + std::string(1, static_cast<char>(code));
}

// The reason getopt_long refused the argument it just passed; `last` is that argument and
// `code` the option the library was looking at (0 for an unknown long option).
std::string refusal(int result, int code, std::string_view last) {
  if (result == ':') return "option '" + optionName(code, last) + "' needs a value";
  if (code == 0) return "unknown option '" + optionName(code, last) + "'";
  if (isOptionCode(code)) return "option '" + optionName(code, last) + "' takes no value";
  return "unknown option '" + optionName(code, "") + "'";
}

std::string checkCombination(const Options& options) {
  if (options.jsonFile == "-" && options.sarifFile == "-") {
    return "--json and --sarif cannot both write to standard output";
  }
  if ((options.check || options.inPlace) && !options.format) {
    return options.check ? "--check needs --format" : "--in-place needs --format";
  }
  if (options.check && options.inPlace) return "--check and --in-place cannot be combined";
  return "";
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  // getopt_long permutes and reads a writable argv; it gets copies.
  std::vector<std::string> storage{"Vornix"};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(storage.size());

  CommandLine line;
  optind = 0;  // the library's own cursor: 0 starts a fresh scan
  int result = 0;
  while ((result = getopt_long(argc, argv.data(), kShortOptions, kLongOptions.data(), nullptr)) !=
         -1) {
    if (result == 1) {
      line.options.positionals.emplace_back(optarg);
      continue;
    }
    if (result == '?' || result == ':') {
      line.error = refusal(result, optopt, argv[optind - 1]);
      return line;
    }
    line.error =
        apply(result, optarg ? std::string_view(optarg) : std::string_view(), line.options);
    if (!line.ok()) return line;
  }
  for (int index = optind; index < argc; ++index)
    line.options.positionals.emplace_back(argv[index]);
  line.error = checkCombination(line.options);
  // A document on standard output leaves no room for the console.
  if (line.options.jsonFile == "-" || line.options.sarifFile == "-") line.options.quiet = true;
  return line;
}

bool colorEnabled(ColorMode mode, bool terminal, const char* noColor) {
  if (mode != ColorMode::Auto) return mode == ColorMode::Always;
  return terminal && (noColor == nullptr || *noColor == '\0');
}

std::string refusalText(std::string_view error) {
  std::string text = "Vornix: ";
  text += error;
  text += "\nTry 'Vornix --help'.\n";
  return text;
}

}  // namespace vornix
