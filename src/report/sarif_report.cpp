#include "report/sarif_report.h"

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

#include "common/version.h"

namespace vornix {
namespace {

using Json = nlohmann::ordered_json;

constexpr char kBaseId[] = "%SRCROOT%";

// A path as a URI path: every byte outside the unreserved set and "/" percent-encoded.
std::string encodePath(std::string_view path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : path) {
    auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      encoded += c;
      continue;
    }
    encoded += '%';
    encoded += kHex[byte >> 4];
    encoded += kHex[byte & 0xF];
  }
  return encoded;
}

bool isAbsolute(std::string_view path) {
  return !path.empty() && path.front() == '/';
}

std::string fileUri(std::string_view absolutePath) {
  return "file://" + encodePath(absolutePath);
}

std::string_view level(Severity severity) {
  return severityName(severity);
}

// The rules are listed in the table's order, so a rule's index is its place there.
std::size_t ruleIndex(Rule rule) {
  return static_cast<std::size_t>(rule);
}

Json ruleDescriptor(const RuleRow& row) {
  Json configuration{{"level", level(row.severity)}};
  if (!row.onByDefault) configuration["enabled"] = false;
  return Json{{"id", row.id},
              {"name", row.name},
              {"shortDescription", Json{{"text", row.summary}}},
              {"fullDescription", Json{{"text", row.description}}},
              {"defaultConfiguration", configuration},
              {"help", Json{{"text", row.help}}}};
}

// The files of the run in the order the artifacts list them: the program first.
class Artifacts {
 public:
  Artifacts(const RunMetadata& run, const std::vector<Finding>& findings) : run_(run) {
    indexOf(run.program);
    for (const Finding& finding : findings) {
      indexOf(finding.file);
      for (const RelatedLocation& related : finding.related) indexOf(related.file);
    }
  }

  std::size_t indexOf(const std::string& file) {
    auto found = std::find(files_.begin(), files_.end(), file);
    if (found != files_.end()) return static_cast<std::size_t>(found - files_.begin());
    files_.push_back(file);
    return files_.size() - 1;
  }

  Json location(const std::string& file) const {
    if (isAbsolute(file) || run_.workingDirectory.empty()) {
      return Json{{"uri", isAbsolute(file) ? fileUri(file) : encodePath(file)}};
    }
    return Json{{"uri", encodePath(file)}, {"uriBaseId", kBaseId}};
  }

  Json list() const {
    Json artifacts = Json::array();
    for (const std::string& file : files_) {
      Json artifact{{"location", location(file)}};
      if (file == run_.program) artifact["roles"] = Json::array({"analysisTarget"});
      artifacts.push_back(artifact);
    }
    return artifacts;
  }

 private:
  const RunMetadata& run_;
  std::vector<std::string> files_;
};

Json physicalLocation(Artifacts& artifacts, const std::string& file, const SourceRange& range) {
  Json where = artifacts.location(file);
  where["index"] = artifacts.indexOf(file);
  return Json{{"artifactLocation", where},
              {"region", Json{{"startLine", range.line},
                              {"startColumn", range.column},
                              {"endLine", range.endLine},
                              {"endColumn", range.endColumn}}}};
}

// The fix a suggestion makes: the name at the finding's place replaced by the suggested one.
Json suggestedFix(Artifacts& artifacts, const Finding& finding) {
  Json where = physicalLocation(artifacts, finding.file, finding.range);
  Json replacement{{"deletedRegion", where["region"]},
                   {"insertedContent", Json{{"text", finding.suggestion}}}};
  Json change{{"artifactLocation", where["artifactLocation"]},
              {"replacements", Json::array({replacement})}};
  return Json{{"description", Json{{"text", "Replace with '" + finding.suggestion + "'"}}},
              {"artifactChanges", Json::array({change})}};
}

Json result(Artifacts& artifacts, const Finding& finding) {
  Json location{{"physicalLocation", physicalLocation(artifacts, finding.file, finding.range)}};
  if (!finding.element.empty()) {
    location["logicalLocations"] = Json::array({Json{{"name", finding.element}}});
  }
  Json related = Json::array();
  for (const RelatedLocation& place : finding.related) {
    related.push_back(
        Json{{"id", related.size() + 1},
             {"physicalLocation", physicalLocation(artifacts, place.file, place.range)},
             {"message", Json{{"text", place.message}}}});
  }
  Json result{{"ruleId", ruleId(finding.rule)},       {"ruleIndex", ruleIndex(finding.rule)},
              {"level", level(finding.severity)},     {"message", Json{{"text", finding.message}}},
              {"locations", Json::array({location})}, {"relatedLocations", related}};
  if (!finding.suggestion.empty()) {
    result["fixes"] = Json::array({suggestedFix(artifacts, finding)});
  }
  Json properties = Json::object();
  if (!finding.explanation.empty()) properties["explanation"] = finding.explanation;
  if (finding.afterSyntaxError) properties["afterSyntaxError"] = true;
  if (!properties.empty()) result["properties"] = properties;
  return result;
}

Json toolDriver() {
  Json rules = Json::array();
  for (const RuleRow& row : ruleTable()) rules.push_back(ruleDescriptor(row));
  return Json{{"name", "Vornix"},
              {"version", kVersion},
              {"semanticVersion", kVersion},
              {"informationUri", kHomePage},
              {"rules", rules}};
}

}  // namespace

nlohmann::ordered_json sarifReport(const std::vector<Finding>& findings, const RunMetadata& run) {
  Artifacts artifacts(run, findings);
  Json results = Json::array();
  for (const Finding& finding : findings) results.push_back(result(artifacts, finding));
  Json sarifRun{{"tool", Json{{"driver", toolDriver()}}}};
  if (!run.workingDirectory.empty()) {
    sarifRun["originalUriBaseIds"] = Json{{kBaseId, Json{{"uri", fileUri(run.workingDirectory)}}}};
  }
  sarifRun["artifacts"] = artifacts.list();
  sarifRun["invocations"] =
      Json::array({Json{{"executionSuccessful", run.completed}, {"exitCode", run.exitStatus}}});
  sarifRun["columnKind"] = "unicodeCodePoints";
  sarifRun["results"] = results;
  return Json{{"$schema", "https://json.schemastore.org/sarif-2.1.0.json"},
              {"version", "2.1.0"},
              {"runs", Json::array({sarifRun})}};
}

void writeSarifReport(std::ostream& out, const std::vector<Finding>& findings,
                      const RunMetadata& run) {
  // Invalid UTF-8 in a message (a stray byte quoted by the scanner) becomes U+FFFD.
  out << sarifReport(findings, run).dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace vornix
