/*
 * Builds an environment in stages that lean on each other: the project file is read first, the
 * operators and the specification path are settled with its help, then the specification is read,
 * loaded and searched for declaration sites. A stage that fails leaves its reason in
 * specificationProblem and returns the environment as far as it got, so callers receive an object
 * in these cases too and ask usable(). The summary stored in the environment comes from the same
 * function as projectSummary, so the two texts can be compared to tell whether the project file
 * still says the same.
 */
#include "lsp/workspace/check_environment.h"

#include <optional>
#include <sstream>
#include <utility>

#include "common/file_system.h"
#include "lsp/workspace/specification_discovery.h"
#include "report/project_file.h"
#include "report/rule_table.h"
#include "specification/spec_loader.h"

namespace vornix {
namespace {

// The loader's console text without its final line feeds.
std::string loaderMessages(std::string messages) {
  while (!messages.empty() && messages.back() == '\n') messages.pop_back();
  return messages;
}

ProjectFileLoad projectOf(FileSystem& fs, const std::string& documentFolder) {
  std::optional<std::string> path = findProjectFile(fs, documentFolder);
  if (!path) return {};
  return readProjectFile(fs, *path);
}

// A project at "p" with specification "s", no general folder and one rule at level 2 gives "p",
// "s", "-" and "<rule id>=2" on four lines. A field added to what the environment takes from the
// project must be added here too, or a change of it goes unnoticed.
std::string summaryOf(const ProjectFileLoad& load) {
  if (!load.ok()) return "error\n" + load.error;
  if (!load.project) return "none";
  const ProjectFile& project = *load.project;
  std::string summary = project.path + "\n" + project.specification.value_or("-") + "\n" +
                        project.general.value_or("-");
  for (const auto& [rule, level] : project.rules) {
    summary += "\n" + std::string(ruleId(rule)) + "=" + std::to_string(static_cast<int>(level));
  }
  return summary;
}

SpecificationChoice specificationOf(FileSystem& fs, const std::string& documentFolder,
                                    const std::string& option, const ProjectFile* project) {
  // The project's path is passed on without a look at the disk; a missing file is noticed when
  // loadCheckEnvironment reads it.
  if (option.empty() && project && project->specification) return {*project->specification, ""};
  return chooseSpecification(fs, documentFolder, option);
}

}  // namespace

std::string projectSummary(FileSystem& fs, const std::string& documentFolder) {
  return summaryOf(projectOf(fs, documentFolder));
}

std::unique_ptr<CheckEnvironment> loadCheckEnvironment(FileSystem& fs,
                                                       const std::string& documentFolder,
                                                       const std::string& specificationOption) {
  auto environment = std::make_unique<CheckEnvironment>();
  const ProjectFileLoad load = projectOf(fs, documentFolder);
  environment->project = summaryOf(load);
  // An unusable project file ends the load before any specification is looked for, even one named
  // by specificationOption.
  if (!load.ok()) {
    environment->specificationProblem = load.error;
    return environment;
  }
  const ProjectFile* project = load.project ? &*load.project : nullptr;
  if (project) {
    environment->projectFile = project->path;
    environment->ruleLevels = project->rules;
  }
  // Settled before the specification, so the operators are there even when the specification turns
  // out to be unusable.
  environment->operators = project && project->general ? operatorFolderAt(fs, *project->general)
                                                       : findOperatorFolder(fs, documentFolder);
  SpecificationChoice choice = specificationOf(fs, documentFolder, specificationOption, project);
  if (choice.path.empty()) {
    environment->specificationProblem = choice.problem;
    return environment;
  }
  environment->specificationPath = choice.path;
  std::optional<std::string> bytes = fs.readRegularFile(choice.path);
  if (!bytes) {
    environment->specificationProblem =
        "The specification " + choice.path + " could not be loaded: it cannot be read.";
    return environment;
  }
  std::ostringstream console;
  bool loaded = loadSpecificationText(environment->declarations, *bytes, console);
  std::string messages = loaderMessages(console.str());
  if (!loaded) {
    // Drops whatever the loader had entered before it failed, which keeps the table empty unless
    // the load succeeded.
    environment->declarations = DeclarationTable();
    environment->specificationProblem =
        "The specification " + choice.path + " could not be loaded:\n" + messages;
    return environment;
  }
  environment->loaderReport = messages;
  // The text is moved, so the sites below must be searched in the member and no longer in `bytes`.
  environment->specificationText = std::move(*bytes);
  environment->declarationSites = findDeclarationSites(environment->specificationText);
  return environment;
}

std::vector<Finding> reportedFindings(std::vector<Finding> findings,
                                      const CheckEnvironment& environment) {
  findings = applyRuleLevels(std::move(findings), RuleSettings{environment.ruleLevels}).findings;
  if (!environment.usable()) {
    std::erase_if(findings, [](const Finding& finding) { return finding.rule != Rule::Syntax; });
  }
  return findings;
}

}  // namespace vornix
