#include "driver/options.h"

#include <getopt.h>

#include <array>
#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "report/rule_table.h"

namespace vornix {
namespace {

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

// Applies -W<value> the way compilers read it: "no-RULE" turns the rule off, "RULE" on at its
// own severity, "error=RULE" makes its findings errors and "error" every warning an error. A
// later one overrides an earlier one for the same rule.
std::string setRuleLevel(std::string_view value, Options& options) {
  constexpr std::string_view kNo = "no-";
  constexpr std::string_view kError = "error";
  constexpr std::string_view kErrorOf = "error=";
  if (value == kError) {
    options.rules.warningsAsErrors = true;
    return "";
  }
  std::optional<Rule> rule;
  RuleLevel level = RuleLevel::Off;
  if (value.starts_with(kNo)) {
    rule = ruleFromId(value.substr(kNo.size()));
  } else if (value.starts_with(kErrorOf)) {
    rule = ruleFromId(value.substr(kErrorOf.size()));
    level = RuleLevel::Error;
  } else if ((rule = ruleFromId(value))) {
    level = defaultSeverity(*rule) == Severity::Error ? RuleLevel::Error : RuleLevel::Warning;
  }
  if (!rule) return "unknown option '-W" + std::string(value) + "'";
  options.rules.levels[*rule] = level;
  return "";
}

std::string fileValue(std::string_view value, std::string_view option,
                      std::optional<std::string>& target) {
  if (value.empty()) return "option '--" + std::string(option) + "' needs a value";
  target = std::string(value);
  return "";
}

std::string setFlag(bool Options::*flag, Options& options) {
  options.*flag = true;
  return "";
}

// --color alone means always; a separate word after it is a name, never its value.
std::string pickColor(std::string_view value, Options& options) {
  if (value.empty()) {
    options.color = ColorMode::Always;
    return "";
  }
  constexpr std::array<std::pair<std::string_view, ColorMode>, 3> kColors{
      {{"auto", ColorMode::Auto}, {"always", ColorMode::Always}, {"never", ColorMode::Never}}};
  if (pickValue(value, kColors, options.color)) return "";
  return badValue(value, "color", "auto, always or never");
}

std::string pickFailLevel(std::string_view value, Options& options) {
  constexpr std::array<std::pair<std::string_view, FailLevel>, 3> kFailLevels{
      {{"never", FailLevel::Never}, {"error", FailLevel::Error}, {"warning", FailLevel::Warning}}};
  if (pickValue(value, kFailLevels, options.failOn)) return "";
  return badValue(value, "fail-on", "never, error or warning");
}

std::string pickDiagnostics(std::string_view value, Options& options) {
  constexpr std::array<std::pair<std::string_view, DiagnosticsFormat>, 1> kFormats{
      {{"gcc", DiagnosticsFormat::Gcc}}};
  if (pickValue(value, kFormats, options.diagnostics)) return "";
  return badValue(value, "diagnostics", "gcc");
}

std::string explainRule(std::string_view value, Options& options) {
  options.explain = ruleFromId(value);
  if (!options.explain) return "unknown rule '" + std::string(value) + "' for '--explain'";
  return "";
}

std::string pickJobs(std::string_view value, Options& options) {
  unsigned jobs = 0;
  const char* end = value.data() + value.size();
  auto [stop, error] = std::from_chars(value.data(), end, jobs);
  if (error != std::errc() || stop != end || jobs == 0) {
    return badValue(value, "jobs", "a number of threads from 1");
  }
  options.jobs = jobs;
  return "";
}

// One option: its names, whether it takes a value, and what it does with the value (empty when
// it takes none); `apply` gives the reason when the value is refused.
struct OptionRow {
  const char* longName;  // null for an option with only a short form
  char shortName;        // 0 for an option with only a long form
  int argument;          // no_argument, required_argument or optional_argument (long only)
  std::string (*apply)(std::string_view value, Options& options);
};

constexpr OptionRow kOptions[] = {
    {"help", 'h', no_argument, [](auto, Options& o) { return setFlag(&Options::help, o); }},
    {"version", 'V', no_argument, [](auto, Options& o) { return setFlag(&Options::version, o); }},
    {"quiet", 'q', no_argument, [](auto, Options& o) { return setFlag(&Options::quiet, o); }},
    {"verbose", 'v', no_argument, [](auto, Options& o) { return setFlag(&Options::verbose, o); }},
    {"spec", 0, required_argument,
     [](std::string_view v, Options& o) { return fileValue(v, "spec", o.specFile); }},
    {"general", 0, required_argument,
     [](std::string_view v, Options& o) { return fileValue(v, "general", o.generalFolder); }},
    {"diagnostics", 0, required_argument, pickDiagnostics},
    {"color", 0, optional_argument, pickColor},
    {"no-source-lines", 0, no_argument,
     [](auto, Options& o) { return setFlag(&Options::noSourceLines, o); }},
    {"json", 0, required_argument,
     [](std::string_view v, Options& o) { return fileValue(v, "json", o.jsonFile); }},
    {"sarif", 0, required_argument,
     [](std::string_view v, Options& o) { return fileValue(v, "sarif", o.sarifFile); }},
    {"fail-on", 0, required_argument, pickFailLevel},
    {"config", 0, required_argument,
     [](std::string_view v, Options& o) { return fileValue(v, "config", o.configFile); }},
    {"no-config", 0, no_argument, [](auto, Options& o) { return setFlag(&Options::noConfig, o); }},
    {"log", 0, required_argument,
     [](std::string_view v, Options& o) { return fileValue(v, "log", o.logFile); }},
    {"log-dir", 0, required_argument,
     [](std::string_view v, Options& o) { return fileValue(v, "log-dir", o.logDir); }},
    {"no-log", 0, no_argument, [](auto, Options& o) { return setFlag(&Options::noLog, o); }},
    {"jobs", 'j', required_argument, pickJobs},
    {"baseline", 0, required_argument,
     [](std::string_view v, Options& o) { return fileValue(v, "baseline", o.baseline); }},
    {"write-baseline", 0, required_argument,
     [](std::string_view v, Options& o) {
       return fileValue(v, "write-baseline", o.writeBaseline);
     }},
    {"show-baselined", 0, no_argument,
     [](auto, Options& o) { return setFlag(&Options::showBaselined, o); }},
    {"list-rules", 0, no_argument,
     [](auto, Options& o) { return setFlag(&Options::listRules, o); }},
    {"explain", 0, required_argument, explainRule},
    {"lsp", 0, no_argument, [](auto, Options& o) { return setFlag(&Options::lsp, o); }},
    {"format", 0, no_argument, [](auto, Options& o) { return setFlag(&Options::format, o); }},
    {"check", 0, no_argument, [](auto, Options& o) { return setFlag(&Options::check, o); }},
    {"in-place", 0, no_argument, [](auto, Options& o) { return setFlag(&Options::inPlace, o); }},
    {nullptr, 'W', required_argument, setRuleLevel},
};

// The code getopt_long gives for a row: its short letter, or a number above every character.
constexpr int kFirstLongOnlyCode = 256;
int codeOf(std::size_t index) {
  const OptionRow& row = kOptions[index];
  return row.shortName != 0 ? row.shortName : kFirstLongOnlyCode + static_cast<int>(index);
}

const OptionRow* rowOf(int code) {
  for (std::size_t index = 0; index < std::size(kOptions); ++index) {
    if (codeOf(index) == code) return &kOptions[index];
  }
  return nullptr;
}

// "-": every positional comes back in order (as code 1), whatever POSIXLY_CORRECT says, so
// options stay options wherever they stand. ":": a missing value is reported as ':' and
// nothing is printed by the library itself.
std::string shortOptions() {
  std::string text = "-:";
  for (const OptionRow& row : kOptions) {
    if (row.shortName == 0) continue;
    text += row.shortName;
    if (row.argument == required_argument) text += ':';
  }
  return text;
}

std::vector<option> longOptions() {
  std::vector<option> options;
  for (std::size_t index = 0; index < std::size(kOptions); ++index) {
    const OptionRow& row = kOptions[index];
    if (row.longName != nullptr)
      options.push_back({row.longName, row.argument, nullptr, codeOf(index)});
  }
  options.push_back({nullptr, 0, nullptr, 0});
  return options;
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
  if (rowOf(code) != nullptr) return "option '" + optionName(code, last) + "' takes no value";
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

CommandLine parseCommandLine(const std::vector<std::string>& arguments, Options defaults) {
  // getopt_long permutes and reads a writable argv; it gets copies.
  std::vector<std::string> storage{"Vornix"};
  storage.insert(storage.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : storage) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int argc = static_cast<int>(storage.size());

  CommandLine line;
  line.options = std::move(defaults);
  optind = 0;  // the library's own cursor: 0 starts a fresh scan
  const std::string shortNames = shortOptions();
  const std::vector<option> longNames = longOptions();
  int result = 0;
  while ((result = getopt_long(argc, argv.data(), shortNames.c_str(), longNames.data(), nullptr)) !=
         -1) {
    if (result == 1) {
      line.options.positionals.emplace_back(optarg);
      continue;
    }
    if (result == '?' || result == ':') {
      line.error = refusal(result, optopt, argv[optind - 1]);
      return line;
    }
    line.anyOption = true;
    const OptionRow* row = rowOf(result);
    line.error = row == nullptr ? "unknown option"
                                : row->apply(optarg ? std::string_view(optarg) : std::string_view(),
                                             line.options);
    if (!line.ok()) return line;
  }
  for (int index = optind; index < argc; ++index)
    line.options.positionals.emplace_back(argv[index]);
  line.error = checkCombination(line.options);
  // A document on standard output leaves no room for the console.
  if (line.options.jsonFile == "-" || line.options.sarifFile == "-") line.options.quiet = true;
  return line;
}

bool colorEnabled(ColorMode mode, bool terminal, const char* noColor, const char* term) {
  if (mode != ColorMode::Auto) return mode == ColorMode::Always;
  if (term != nullptr && std::string_view(term) == "dumb") return false;
  return terminal && (noColor == nullptr || *noColor == '\0');
}

std::string refusalText(std::string_view error) {
  std::string text = "Vornix: ";
  text += error;
  text += "\nTry 'Vornix --help'.\n";
  return text;
}

}  // namespace vornix
