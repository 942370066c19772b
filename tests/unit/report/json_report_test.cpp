#include "report/json_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/sample_findings.h"

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

TEST(JsonReport, RunFieldsDiagnosticsInTheirOrderAndSummary) {
  Json document = jsonReport(testing::everyRuleFindings(), testing::sampleRun());
  std::vector<std::string> keys;
  for (const auto& item : document.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"program", "specification", "general", "log",
                                            "diagnostics", "summary"}));
  EXPECT_EQ(document["program"], "prog.txt");
  EXPECT_EQ(document["specification"], "/home/u/spec/cpu.spec");
  EXPECT_EQ(document["general"], "/home/u/general/");
  EXPECT_EQ(document["log"], "prog.log");
  RunMetadata withoutLog = testing::sampleRun();
  withoutLog.log.reset();
  EXPECT_TRUE(jsonReport({}, withoutLog)["log"].is_null());
  ASSERT_EQ(document["diagnostics"].size(), 7u);
  EXPECT_EQ(document["diagnostics"][0]["rule"], "width");
  EXPECT_EQ(document["diagnostics"][6]["rule"], "syntax");
  EXPECT_EQ(document["summary"], Json::parse(R"({"errors": 6, "warnings": 1})"));
}

TEST(JsonReport, EveryFieldOfADiagnosticWithItsRelatedLocations) {
  Json document = jsonReport(testing::everyRuleFindings(), testing::sampleRun());
  EXPECT_EQ(document["diagnostics"][3], Json::parse(R"({
    "rule": "race", "severity": "error", "element": "Y1",
    "message": "race condition for 'pc' in Micro Operations: y1 y2",
    "location": {"file": "prog.txt", "line": 2, "column": 9, "endLine": 2, "endColumn": 11},
    "related": [
      {"message": "micro-operation y1 is defined here",
       "location": {"file": "prog.txt", "line": 4, "column": 1, "endLine": 4, "endColumn": 3}},
      {"message": "micro-operation y2 is defined here",
       "location": {"file": "prog.txt", "line": 5, "column": 2, "endLine": 5, "endColumn": 4}}]
  })"));
  EXPECT_EQ(document["diagnostics"][2]["severity"], "warning");
  EXPECT_EQ(document["diagnostics"][0]["related"], Json::array());
}

TEST(JsonReport, NoFindingsAndNoGeneralFolder) {
  RunMetadata run = testing::sampleRun();
  run.general.reset();
  Json document = jsonReport({}, run);
  EXPECT_TRUE(document["general"].is_null());
  EXPECT_EQ(document["diagnostics"], Json::array());
  EXPECT_EQ(document["summary"], Json::parse(R"({"errors": 0, "warnings": 0})"));
}

TEST(JsonReport, WrittenTextReplacesInvalidUtf8AndReadsBack) {
  std::ostringstream out;
  writeJsonReport(out, testing::everyRuleFindings(), testing::sampleRun());
  EXPECT_EQ(out.str().back(), '\n');
  Json back = Json::parse(out.str());
  EXPECT_EQ(back["diagnostics"][6]["message"], "token can not start with: '\xEF\xBF\xBD'");
}

}  // namespace
}  // namespace vornix
