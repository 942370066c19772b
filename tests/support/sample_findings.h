#pragma once

#include <string>
#include <vector>

#include "report/finding.h"
#include "report/run_metadata.h"

// Hand-made findings shared by the renderer tests and the tool that writes their documents
// for the schema and SARIF validators.
namespace vornix::testing {

inline Finding sampleFinding(Rule rule, std::string element, std::string message, std::string file,
                             SourceRange range) {
  Finding finding;
  finding.rule = rule;
  finding.severity = defaultSeverity(rule);
  finding.element = std::move(element);
  finding.message = std::move(message);
  finding.file = std::move(file);
  finding.range = range;
  return finding;
}

// The micro-program these findings point into (lines 1 to 6).
inline constexpr char kSampleProgram[] =
    "Micro Instructions:\n"
    "Y1 = y1 y2\n"
    "Micro Operations:\n"
    "y1: pc := acc\r\n"
    "\ty2: acc := pc + 1\n"
    "x2: acc = 0";

// One finding of every rule, deliberately out of place order, with a race that has related
// locations and a syntax finding without an element.
inline std::vector<Finding> everyRuleFindings() {
  std::vector<Finding> findings{
      sampleFinding(Rule::Width, "y1", "different access width of 'pc' (8) and 'acc' (16)",
                    "prog.txt", {4, 5, 4, 7}),
      sampleFinding(Rule::UnrecognizedName, "y2", "unrecognized name 'carry'", "prog.txt",
                    {5, 6, 5, 9}),
      sampleFinding(Rule::WidthConstant, "x2", "different access width of 'acc' (16) and '0' (1)",
                    "prog.txt", {6, 5, 6, 8}),
      sampleFinding(Rule::Race, "Y1", "race condition for 'pc' in Micro Operations: y1 y2",
                    "prog.txt", {2, 9, 2, 11}),
      sampleFinding(Rule::PortDirection, "y1", "input port 'pc' is used as target", "prog.txt",
                    {4, 5, 4, 7}),
      sampleFinding(Rule::UnknownOperator, "y3", "unrecognized generalized operator 'reset'",
                    "sub dir/other.txt", {1, 1, 1, 6}),
      sampleFinding(Rule::Syntax, "", "token can not start with: '\xff'", "prog.txt",
                    {6, 12, 6, 12}),
  };
  findings[3].related = {{"prog.txt", {4, 1, 4, 3}, "micro-operation y1 is defined here"},
                         {"prog.txt", {5, 2, 5, 4}, "micro-operation y2 is defined here"}};
  return findings;
}

inline RunMetadata sampleRun() {
  RunMetadata run;
  run.program = "prog.txt";
  run.specification = "/home/u/spec/cpu.spec";
  run.general = "/home/u/general/";
  run.log = "prog.log";
  run.exitStatus = 3;
  run.workingDirectory = "/home/u/work dir/";
  return run;
}

}  // namespace vornix::testing
