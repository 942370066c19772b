#include "driver/options.h"

#include <gtest/gtest.h>

#include <functional>

namespace vornix {
namespace {

using Arguments = std::vector<std::string>;
using Positionals = std::vector<std::string>;

struct Accepted {
  const char* name;
  Arguments arguments;
  std::function<bool(const Options&)> holds;
};

TEST(ParseCommandLine, AcceptedCommandLines) {
  const Accepted cases[] = {
      {"two plain arguments",
       {"prog", "cpu"},
       [](const Options& o) {
         return o.positionals == Positionals{"prog", "cpu"} && !o.quiet && !o.help &&
                o.failOn == FailLevel::Never && o.color == ColorMode::Auto &&
                o.diagnostics == DiagnosticsFormat::None && !o.specFile && o.rules.levels.empty() &&
                !o.rules.warningsAsErrors;
       }},
      {"extra positionals are kept",
       {"prog", "cpu", "more", "x.txt"},
       [](const Options& o) { return o.positionals.size() == 4; }},
      {"no arguments", {}, [](const Options& o) { return o.positionals.empty(); }},
      {"options anywhere",
       {"prog", "-q", "cpu", "--verbose"},
       [](const Options& o) {
         return o.quiet && o.verbose && o.positionals == Positionals{"prog", "cpu"};
       }},
      {"clustered short options",
       {"-qv", "prog", "cpu"},
       [](const Options& o) { return o.quiet && o.verbose; }},
      {"after -- everything is positional",
       {"--", "-x", "--help", "-"},
       [](const Options& o) {
         return !o.help && o.positionals == Positionals{"-x", "--help", "-"};
       }},
      {"a lone - is positional",
       {"-", "cpu"},
       [](const Options& o) {
         return o.positionals == Positionals{"-", "cpu"};
       }},
      {"help and version",
       {"-h", "--version"},
       [](const Options& o) { return o.help && o.version; }},
      {"file options with = and as the next argument",
       {"--spec=a b.spec", "--general", "ops", "--json=-", "--sarif", "out.sarif", "prog"},
       [](const Options& o) {
         return o.specFile == "a b.spec" && o.generalFolder == "ops" && o.jsonFile == "-" &&
                o.sarifFile == "out.sarif" && o.positionals == Positionals{"prog"};
       }},
      {"a document on standard output implies quiet",
       {"--sarif=-", "prog", "cpu"},
       [](const Options& o) { return o.quiet && o.sarifFile == "-"; }},
      {"the last of a repeated option wins",
       {"--color=never", "--color=always"},
       [](const Options& o) { return o.color == ColorMode::Always; }},
      {"choices",
       {"--diagnostics=gcc", "--fail-on=warning", "--color=never", "--lsp"},
       [](const Options& o) {
         return o.diagnostics == DiagnosticsFormat::Gcc && o.failOn == FailLevel::Warning &&
                o.color == ColorMode::Never && o.lsp;
       }},
      {"fail-on error",
       {"--fail-on=error"},
       [](const Options& o) { return o.failOn == FailLevel::Error; }},
      {"rules turned off",
       {"-Wno-width-constant", "-W", "no-race", "-Wno-syntax"},
       [](const Options& o) {
         return o.rules.levels == RuleLevels{{Rule::WidthConstant, RuleLevel::Off},
                                             {Rule::Race, RuleLevel::Off},
                                             {Rule::Syntax, RuleLevel::Off}};
       }},
      {"rules turned on, made errors, and the last word for a rule wins",
       {"-Wunused-operation", "-Werror=width-constant", "-Wundefined-operation", "-Wno-race",
        "-Werror=race"},
       [](const Options& o) {
         return o.rules.levels == RuleLevels{{Rule::UnusedOperation, RuleLevel::Warning},
                                             {Rule::WidthConstant, RuleLevel::Error},
                                             {Rule::UndefinedOperation, RuleLevel::Error},
                                             {Rule::Race, RuleLevel::Error}} &&
                !o.rules.warningsAsErrors;
       }},
      {"every warning an error",
       {"-Werror"},
       [](const Options& o) { return o.rules.warningsAsErrors && o.rules.levels.empty(); }},
      {"the rule list and one rule's explanation",
       {"--list-rules", "--explain", "width-constant"},
       [](const Options& o) { return o.listRules && o.explain == Rule::WidthConstant; }},
      {"--color alone means always and leaves the next word a name",
       {"--color", "never", "cpu"},
       [](const Options& o) {
         return o.color == ColorMode::Always && o.positionals == Positionals{"never", "cpu"};
       }},
      {"project file and log locations",
       {"--config=p.toml", "--no-config", "--log", "a.log", "--log-dir=logs", "--no-log",
        "--no-source-lines"},
       [](const Options& o) {
         return o.configFile == "p.toml" && o.noConfig && o.logFile == "a.log" &&
                o.logDir == "logs" && o.noLog && o.noSourceLines;
       }},
      {"a unique prefix of a long option",
       {"--verb", "--col=never"},
       [](const Options& o) { return o.verbose && o.color == ColorMode::Never; }},
  };
  for (const Accepted& c : cases) {
    CommandLine line = parseCommandLine(c.arguments);
    EXPECT_TRUE(line.ok()) << c.name << ": " << line.error;
    EXPECT_TRUE(c.holds(line.options)) << c.name;
  }
}

TEST(ParseCommandLine, RefusedCommandLines) {
  const std::pair<Arguments, const char*> cases[] = {
      {{"prog", "cpu", "--x"}, "unknown option '--x'"},
      {{"--x=3", "prog", "cpu"}, "unknown option '--x'"},
      {{"-x", "prog", "cpu"}, "unknown option '-x'"},
      {{"-qz"}, "unknown option '-z'"},
      {{"--s=a"}, "unknown option '--s'"},  // ambiguous: --spec or --sarif
      {{"--color=blue"}, "invalid value 'blue' for '--color' (auto, always or never)"},
      {{"--fail-on=info"}, "invalid value 'info' for '--fail-on' (never, error or warning)"},
      {{"--diagnostics=msvc"}, "invalid value 'msvc' for '--diagnostics' (gcc)"},
      {{"-Wno-bogus"}, "unknown option '-Wno-bogus'"},
      {{"-Wwidths"}, "unknown option '-Wwidths'"},
      {{"-Werror=bogus"}, "unknown option '-Werror=bogus'"},
      {{"-Werrors"}, "unknown option '-Werrors'"},
      {{"-W"}, "option '-W' needs a value"},
      {{"prog", "--spec"}, "option '--spec' needs a value"},
      {{"--spec="}, "option '--spec' needs a value"},
      {{"--quiet=yes"}, "option '--quiet' takes no value"},
      {{"--list-rules=race"}, "option '--list-rules' takes no value"},
      {{"--no-log=yes"}, "option '--no-log' takes no value"},
      {{"--log="}, "option '--log' needs a value"},
      {{"--log-dir"}, "option '--log-dir' needs a value"},
      {{"--config"}, "option '--config' needs a value"},
      {{"--explain"}, "option '--explain' needs a value"},
      {{"--explain=Width"}, "unknown rule 'Width' for '--explain'"},
      {{"--json=-", "--sarif=-"}, "--json and --sarif cannot both write to standard output"},
  };
  for (const auto& [arguments, error] : cases) {
    EXPECT_EQ(parseCommandLine(arguments).error, error) << arguments.front();
  }
}

TEST(ParseCommandLine, EachParseStartsAfresh) {
  EXPECT_FALSE(parseCommandLine({"-qx"}).ok());
  CommandLine line = parseCommandLine({"-v", "prog"});
  EXPECT_TRUE(line.ok());
  EXPECT_FALSE(line.options.quiet);
  EXPECT_EQ(line.options.positionals, Positionals{"prog"});
}

TEST(ParseCommandLine, RefusalNamesTheHelpOption) {
  EXPECT_EQ(refusalText("unknown option '--x'"),
            "Vornix: unknown option '--x'\nTry 'Vornix --help'.\n");
}

TEST(ParseCommandLine, OptionsOverrideTheDefaultsAndAreCounted) {
  Options defaults;
  defaults.specFile = "/p/cpu.spec";
  defaults.failOn = FailLevel::Error;
  defaults.logDir = "/p/logs";
  CommandLine line = parseCommandLine({"--fail-on=never", "prog"}, defaults);
  EXPECT_TRUE(line.anyOption);
  EXPECT_EQ(line.options.specFile, "/p/cpu.spec");
  EXPECT_EQ(line.options.logDir, "/p/logs");
  EXPECT_EQ(line.options.failOn, FailLevel::Never);
  EXPECT_FALSE(parseCommandLine({"--", "prog", "cpu"}).anyOption);
  EXPECT_FALSE(parseCommandLine({"prog", "cpu"}).anyOption);
}

TEST(ColorEnabled, FollowsTheModeTheTerminalTermAndNoColor) {
  EXPECT_TRUE(colorEnabled(ColorMode::Always, false, "1", "dumb"));
  EXPECT_FALSE(colorEnabled(ColorMode::Never, true, nullptr, "xterm"));
  EXPECT_TRUE(colorEnabled(ColorMode::Auto, true, nullptr, nullptr));
  EXPECT_TRUE(colorEnabled(ColorMode::Auto, true, "", "xterm"));
  EXPECT_FALSE(colorEnabled(ColorMode::Auto, true, "1", "xterm"));
  EXPECT_FALSE(colorEnabled(ColorMode::Auto, false, nullptr, "xterm"));
  EXPECT_FALSE(colorEnabled(ColorMode::Auto, true, nullptr, "dumb"));
}

}  // namespace
}  // namespace vornix
