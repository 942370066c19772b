#include "driver/help_text.h"

#include "common/version.h"

namespace vornix {
namespace {

constexpr std::string_view kHelp =
    R"(Usage: Vornix [OPTION]... <ASM Name> <Specification Name>
       Vornix [OPTION]... --spec=FILE <ASM Name>
       Vornix --format [--check | --in-place] FILE...

Checks the micro-program <ASM Name>.txt against the declarations of the specification
<Specification Name>.spec and the generalized operators of a folder named "general", and
writes the findings to <ASM Name>.log. An extension on either name is optional.

Options:
  -h, --help             print this help and exit
  -V, --version          print the version and exit
  -q, --quiet            print nothing on standard output; an error that stops the run goes
                         to standard error, and so does one summary line at the end
  -v, --verbose          name the specification file, the general folder and the log on
                         standard error
      --spec=FILE        load FILE as the specification instead of searching for it
      --general=DIR      take the generalized operators from DIR instead of searching
      --diagnostics=gcc  print the findings on standard error as
                         FILE:LINE:COLUMN: SEVERITY: ELEMENT: MESSAGE [RULE]
      --color[=WHEN]     colour those findings and show the source line under each: auto
                         (when standard error is a terminal, TERM is not dumb and NO_COLOR is
                         unset or empty), always (also --color alone) or never; the default is
                         auto
      --no-source-lines  one line per finding, without its source line, even on a terminal
      --json=FILE        write the findings as a JSON document to FILE
      --sarif=FILE       write the findings as a SARIF 2.1.0 log to FILE
      --fail-on=LEVEL    exit with status 3 when the log was written and a finding of LEVEL
                         or worse is present: never (the default), error or warning
      --config=FILE      read the project file FILE instead of the vornix.toml found
      --no-config        read no project file
      --log=FILE         write the log to FILE instead of <ASM Name>.log
      --log-dir=DIR      write the log into the folder DIR under its usual name
      --no-log           write no log, only the outputs above (the JSON "log" is null)
  -j, --jobs=N           check on at most N threads (the default: one per processor); with
                         --spec or a project specification every name is a program
      --write-baseline=FILE
                         record every finding of the run (turned-off rules aside) in FILE
      --baseline=FILE    findings FILE holds are baselined: only new ones count for
                         --fail-on and the quiet summary and are printed by --diagnostics;
                         JSON and SARIF mark each finding new or unchanged
      --show-baselined   with --baseline: --diagnostics prints the baselined findings too
  -Wno-RULE              leave the findings of RULE out of the outputs above and of
                         --fail-on; the log keeps them. RULE is one of syntax,
                         unrecognized-name, width, width-constant, port-direction, race,
                         unknown-operator, undefined-operation, duplicate-definition,
                         bit-outside-width, unused-operation, spec-unknown-element,
                         spec-unknown-attribute, spec-bad-value, spec-duplicate, spec-error
  -WRULE                 report the findings of RULE, also of a rule that is off by default
                         (unused-operation)
  -Werror=RULE           report the findings of RULE as errors
  -Werror                report every warning as an error
      --list-rules       print each rule with its severity and what it finds, and exit
      --explain=RULE     print what RULE finds, how to resolve it and an example, and exit
      --lsp              serve the language server protocol on standard input and output
                         (the same server as vornix-ls); any other option but --help and
                         --version is refused
      --format           print each micro-program FILE ('-': standard input) in the
                         canonical layout instead of checking it; a program with a syntax
                         error is refused with the error's place
      --check            with --format: print nothing but the names of the files that are
                         not formatted, and exit with status 1 when there is one
      --in-place         with --format: rewrite the files that are not formatted
  --                     read every argument after it as a name, even one beginning with -

With FILE '-' the document goes to standard output, which then carries nothing else.

Files:
  The specification file is looked for in the current directory, letter case ignored, then
  in a folder named "spec" in the current directory, its parent or its grandparent.
  The general folder is searched breadth first from the parent of the current directory,
  three levels deep; each .txt file in it is one generalized operator.

Project file:
  A run with at least one option reads vornix.toml from the program's folder or the nearest
  folder above it, up to the folder holding .git: specification, general, log-dir and
  baseline (paths relative to the file), fail-on, and a [rules] table of RULE = "off",
  "warning" or "error". Options given on the command line override it; a bad key or value
  stops the run with status 1 before any file is touched. Without options it is not read.

Exit status:
  0  the log was written and --fail-on did not apply
  1  no log was written (usage, a bad option, the specification not found or not loaded,
     the current directory unreadable, the micro-program or the log not openable, the log
     not written in full, out of memory), or a --json or --sarif file could not be written;
     an earlier log is then left as it was; with --format: a file could not be read or
     written, had a syntax error, or (with --check) was not formatted
  2  the scanner failed fatally (read error, input buffer overflow, out of memory)
  3  the log was written and a finding reached the --fail-on level
  128 + n  the process was ended by signal n (130 for Ctrl-C at the key wait)
)";

}  // namespace

std::string_view helpText() {
  return kHelp;
}

std::string versionText() {
  std::string text = "Vornix ";
  text += kVersion;
  text += '\n';
  return text;
}

}  // namespace vornix
