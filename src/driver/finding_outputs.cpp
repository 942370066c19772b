#include "driver/finding_outputs.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "common/error.h"
#include "driver/options.h"
#include "driver/run.h"
#include "report/column_units.h"
#include "report/compiler_style.h"
#include "report/json_report.h"
#include "report/sarif_report.h"
#include "report/source_lines.h"

namespace vornix {
namespace {

constexpr char kStandardOutput[] = "-";

// The program's text for the source lines under the findings; empty when it cannot be read.
std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void writeDocument(const std::string& target, std::ostream& standardOutput,
                   const std::function<void(std::ostream&)>& write) {
  if (target == kStandardOutput) {
    write(standardOutput);
    standardOutput.flush();
    return;
  }
  std::ofstream file(target, std::ios::out | std::ios::trunc);
  if (!file) throw Error("can't open " + target + " file for output");
  write(file);
  file.close();
  if (!file) throw Error("can't write " + target + " file");
}

void writeCompilerText(const Options& options, const std::vector<Finding>& findings,
                       const RunMetadata& run, const Streams& streams) {
  TextStyle style;
  style.color = colorEnabled(options.color, streams.errIsTerminal, streams.noColor, streams.term);
  style.carets =
      !options.noSourceLines && (streams.errIsTerminal || options.color == ColorMode::Always);
  const std::string text = style.carets ? readText(run.program) : std::string();
  writeCompilerStyle(streams.err, findings, SourceTexts{{run.program, text}}, style);
  streams.err.flush();
}

}  // namespace

bool wantsFindings(const Options& options) {
  return options.quiet || options.diagnostics != DiagnosticsFormat::None || options.jsonFile ||
         options.sarifFile || options.failOn != FailLevel::Never;
}

void writeFindingOutputs(const Options& options, const std::vector<Finding>& findings,
                         const RunMetadata& run, const Streams& streams) {
  if (options.diagnostics == DiagnosticsFormat::Gcc) {
    writeCompilerText(options, findings, run, streams);
  }
  if (options.jsonFile) {
    writeDocument(*options.jsonFile, streams.out,
                  [&](std::ostream& out) { writeJsonReport(out, findings, run); });
  }
  if (options.sarifFile) {
    // SARIF counts columns in code points; the findings count bytes.
    const std::string text = readText(run.program);
    const std::vector<Finding> sarifFindings =
        withCodePointColumns(findings, run.program, SourceLines(text));
    writeDocument(*options.sarifFile, streams.out,
                  [&](std::ostream& out) { writeSarifReport(out, sarifFindings, run); });
  }
}

}  // namespace vornix
