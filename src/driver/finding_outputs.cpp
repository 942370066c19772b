#include "driver/finding_outputs.h"

#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "common/error.h"
#include "common/source_text.h"
#include "driver/options.h"
#include "driver/run.h"
#include "report/column_units.h"
#include "report/compiler_style.h"
#include "report/json_report.h"
#include "report/sarif_report.h"

namespace vornix {
namespace {

constexpr char kStandardOutput[] = "-";

bool showsCarets(const Options& options, const Streams& streams) {
  if (options.noSourceLines) return false;
  return streams.errIsTerminal || options.color == ColorMode::Always;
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
                       const RunMetadata& run, const SourceText& program, const Streams& streams) {
  TextStyle style;
  style.color = colorEnabled(options.color, streams.errIsTerminal, streams.noColor, streams.term);
  style.carets = showsCarets(options, streams);
  writeCompilerStyle(streams.err, findings, SourceTexts{{run.program, &program}}, style);
  streams.err.flush();
}

}  // namespace

bool wantsFindings(const Options& options) {
  return options.quiet || options.diagnostics != DiagnosticsFormat::None || options.jsonFile ||
         options.sarifFile || options.failOn != FailLevel::Never;
}

bool wantsProgramBytes(const Options& options, const Streams& streams) {
  const bool carets =
      options.diagnostics == DiagnosticsFormat::Gcc && showsCarets(options, streams);
  return carets || options.sarifFile.has_value();
}

void writeFindingOutputs(const Options& options, const std::vector<Finding>& findings,
                         const RunMetadata& run, const SourceText& program,
                         const Streams& streams) {
  if (options.diagnostics == DiagnosticsFormat::Gcc) {
    writeCompilerText(options, findings, run, program, streams);
  }
  if (options.jsonFile) {
    writeDocument(*options.jsonFile, streams.out,
                  [&](std::ostream& out) { writeJsonReport(out, findings, run); });
  }
  if (options.sarifFile) {
    // SARIF counts columns in code points; the findings count bytes.
    const std::vector<Finding> sarifFindings = withCodePointColumns(findings, run.program, program);
    writeDocument(*options.sarifFile, streams.out,
                  [&](std::ostream& out) { writeSarifReport(out, sarifFindings, run); });
  }
}

}  // namespace vornix
