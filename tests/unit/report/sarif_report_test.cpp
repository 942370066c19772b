#include "report/sarif_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/source_text.h"
#include "common/version.h"
#include "report/rule_table.h"
#include "support/sample_findings.h"

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

Json sampleRun(RunMetadata run = testing::sampleRun()) {
  Json log = sarifReport(testing::everyRuleFindings(), run);
  EXPECT_EQ(log["version"], "2.1.0");
  EXPECT_EQ(log["runs"].size(), 1u);
  return log["runs"][0];
}

TEST(SarifReport, DriverListsEveryRuleInRuleOrder) {
  Json driver = sampleRun()["tool"]["driver"];
  EXPECT_EQ(driver["name"], "Vornix");
  EXPECT_EQ(driver["version"], std::string(kVersion));
  EXPECT_EQ(driver["informationUri"], std::string(kHomePage));
  ASSERT_EQ(driver["rules"].size(), kRuleCount);
  for (const RuleRow& row : ruleTable()) {
    const Json& descriptor = driver["rules"][static_cast<std::size_t>(row.rule)];
    EXPECT_EQ(descriptor["id"], std::string(row.id));
    EXPECT_EQ(descriptor["name"], std::string(row.name));
    EXPECT_EQ(descriptor["shortDescription"]["text"], std::string(row.summary));
    EXPECT_EQ(descriptor["fullDescription"]["text"], std::string(row.description));
    EXPECT_EQ(descriptor["help"]["text"], std::string(row.help));
    EXPECT_EQ(descriptor["defaultConfiguration"]["level"], std::string(severityName(row.severity)));
    EXPECT_EQ(descriptor["defaultConfiguration"].value("enabled", true), row.onByDefault);
  }
}

TEST(SarifReport, ResultsPointAtTheirRuleRegionAndRelatedLocations) {
  Json run = sampleRun();
  ASSERT_EQ(run["results"].size(), 7u);
  EXPECT_EQ(run["results"][3], Json::parse(R"({
    "ruleId": "race", "ruleIndex": 5, "level": "error",
    "message": {"text": "race condition for 'pc' in Micro Operations: y1 y2"},
    "locations": [{
      "physicalLocation": {
        "artifactLocation": {"uri": "prog.txt", "uriBaseId": "%SRCROOT%", "index": 0},
        "region": {"startLine": 2, "startColumn": 9, "endLine": 2, "endColumn": 11}},
      "logicalLocations": [{"name": "Y1"}]}],
    "relatedLocations": [
      {"id": 1, "physicalLocation": {
         "artifactLocation": {"uri": "prog.txt", "uriBaseId": "%SRCROOT%", "index": 0},
         "region": {"startLine": 4, "startColumn": 1, "endLine": 4, "endColumn": 3}},
       "message": {"text": "micro-operation y1 is defined here"}},
      {"id": 2, "physicalLocation": {
         "artifactLocation": {"uri": "prog.txt", "uriBaseId": "%SRCROOT%", "index": 0},
         "region": {"startLine": 5, "startColumn": 2, "endLine": 5, "endColumn": 4}},
       "message": {"text": "micro-operation y2 is defined here"}}]
  })"));
  EXPECT_EQ(run["results"][2]["level"], "warning");
  EXPECT_EQ(run["results"][2]["ruleIndex"], 3);
  EXPECT_FALSE(run["results"][6]["locations"][0].contains("logicalLocations"));  // syntax
}

TEST(SarifReport, ArtifactsAndBaseUriAreEncoded) {
  Json run = sampleRun();
  EXPECT_EQ(run["originalUriBaseIds"],
            Json::parse(R"({"%SRCROOT%": {"uri": "file:///home/u/work%20dir/"}})"));
  EXPECT_EQ(run["artifacts"], Json::parse(R"([
    {"location": {"uri": "prog.txt", "uriBaseId": "%SRCROOT%"}, "roles": ["analysisTarget"]},
    {"location": {"uri": "sub%20dir/other.txt", "uriBaseId": "%SRCROOT%"}}])"));
  EXPECT_EQ(run["results"][5]["locations"][0]["physicalLocation"]["artifactLocation"]["index"], 1);
}

TEST(SarifReport, AbsolutePathsAreFileUrisAndNoBaseWithoutAWorkingDirectory) {
  RunMetadata metadata = testing::sampleRun();
  metadata.workingDirectory.clear();
  metadata.program = "/abs/#1/prog.txt";
  Json run = sampleRun(metadata);
  EXPECT_FALSE(run.contains("originalUriBaseIds"));
  EXPECT_EQ(run["artifacts"][0]["location"],
            Json::parse(R"({"uri": "file:///abs/%231/prog.txt"})"));
  EXPECT_EQ(run["artifacts"][1]["location"], Json::parse(R"({"uri": "prog.txt"})"));
}

TEST(SarifReport, InvocationCarriesTheExitStatus) {
  RunMetadata metadata = testing::sampleRun();
  EXPECT_EQ(sampleRun(metadata)["invocations"],
            Json::parse(R"([{"executionSuccessful": true, "exitCode": 3}])"));
  metadata.exitStatus = 2;
  metadata.completed = false;
  EXPECT_EQ(sampleRun(metadata)["invocations"],
            Json::parse(R"([{"executionSuccessful": false, "exitCode": 2}])"));
}

// Several programs are one run: each program's columns are counted in its own text, every
// program is an analysis target, and one that was not checked is an error notification.
TEST(SarifReport, SeveralProgramsAreOneRunWithEveryProgramATarget) {
  const SourceText first = SourceText::of("y1: \xC3\xA9\xC3\xA9 := b\n");
  const SourceText second = SourceText::of("y1: ab := c\n");
  auto atColumn9 = [](const std::string& file) {
    Finding finding;
    finding.rule = Rule::UnrecognizedName;
    finding.severity = Severity::Error;
    finding.message = "unrecognized name";
    finding.file = file;
    finding.range = SourceRange{1, 9, 1, 10};  // the blank after the name
    return finding;
  };
  std::vector<Finding> findings{atColumn9("a.txt"), atColumn9("b.txt")};
  const FindingList list(findings);
  RunMetadata run = testing::sampleRun();
  run.manyPrograms = true;
  run.exitStatus = 1;
  run.completed = false;
  std::ostringstream out;
  SarifRenderer renderer(out, nullptr);
  renderer.begin(run);
  const struct {
    const char* file;
    const SourceText* text;
    std::size_t ordinal;
  } programs[] = {{"a.txt", &first, 0}, {"b.txt", &second, 1}, {"gone.txt", nullptr, 2}};
  Finding scratch;
  for (const auto& program : programs) {
    RunMetadata metadata = run;
    metadata.program = program.file;
    if (program.text == nullptr) metadata.error = "can't open gone.txt file for input";
    renderer.beginProgram(metadata, program.text);
    if (program.ordinal < findings.size()) {
      FindingEntry entry(list, program.ordinal, Rule::UnrecognizedName, Severity::Error, scratch);
      renderer.add(entry);
    }
    renderer.endProgram(metadata);
  }
  renderer.end(run);

  const Json log = Json::parse(out.str());
  const Json& result = log["runs"][0];
  ASSERT_EQ(result["results"].size(), 2u);
  auto location = [&](std::size_t n) {
    return result["results"][n]["locations"][0]["physicalLocation"];
  };
  EXPECT_EQ(location(0)["region"]["startColumn"], 7);  // two code points of two bytes each
  EXPECT_EQ(location(1)["region"]["startColumn"], 9);
  EXPECT_EQ(location(1)["artifactLocation"]["index"], 1);
  ASSERT_EQ(result["artifacts"].size(), 3u);
  for (const Json& artifact : result["artifacts"]) {
    EXPECT_EQ(artifact["roles"], Json::parse(R"(["analysisTarget"])"));
  }
  const Json& invocation = result["invocations"][0];
  EXPECT_EQ(invocation["exitCode"], 1);
  EXPECT_EQ(invocation["executionSuccessful"], false);
  ASSERT_EQ(invocation["toolExecutionNotifications"].size(), 1u);
  const Json& notification = invocation["toolExecutionNotifications"][0];
  EXPECT_EQ(notification["message"]["text"], "can't open gone.txt file for input");
  EXPECT_EQ(notification["locations"][0]["physicalLocation"]["artifactLocation"]["index"], 2);
}

TEST(SarifReport, WrittenTextReplacesInvalidUtf8) {
  std::ostringstream out;
  writeSarifReport(out, testing::everyRuleFindings(), testing::sampleRun());
  Json back = Json::parse(out.str());
  EXPECT_EQ(back["runs"][0]["results"][6]["message"]["text"],
            "token can not start with: '\xEF\xBF\xBD'");
}

}  // namespace
}  // namespace vornix
