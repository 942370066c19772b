// Writes the JSON and SARIF documents of the renderer tests' findings into a folder, so that
// the schema and SARIF validators can read them: write_report_samples FOLDER
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "report/json_report.h"
#include "report/sarif_report.h"
#include "support/sample_findings.h"

namespace {

using vornix::Finding;
using vornix::RunMetadata;

bool writeBoth(const std::string& folder, const std::string& name,
               const std::vector<Finding>& findings, const RunMetadata& run) {
  std::ofstream json(folder + "/" + name + ".json");
  vornix::writeJsonReport(json, findings, run);
  std::ofstream sarif(folder + "/" + name + ".sarif");
  vornix::writeSarifReport(sarif, findings, run);
  return json.good() && sarif.good();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_report_samples FOLDER\n";
    return 1;
  }
  const std::string folder = argv[1];
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  RunMetadata withoutGeneral = vornix::testing::sampleRun();
  withoutGeneral.general.reset();
  withoutGeneral.workingDirectory.clear();
  withoutGeneral.program = "/abs/#1/prog.txt";
  withoutGeneral.exitStatus = 0;
  bool written = writeBoth(folder, "every-rule", vornix::testing::everyRuleFindings(),
                           vornix::testing::sampleRun()) &&
                 writeBoth(folder, "no-findings", {}, withoutGeneral);
  return written ? 0 : 1;
}
