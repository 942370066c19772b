#include "lsp/workspace/check_environment.h"

#include <optional>
#include <sstream>
#include <utility>

#include "common/file_system.h"
#include "lsp/workspace/specification_discovery.h"
#include "specification/spec_loader.h"

namespace vornix {
namespace {

// The loader's console text without its final line feeds.
std::string loaderMessages(std::string messages) {
  while (!messages.empty() && messages.back() == '\n') messages.pop_back();
  return messages;
}

}  // namespace

std::unique_ptr<CheckEnvironment> loadCheckEnvironment(FileSystem& fs,
                                                       const std::string& documentFolder,
                                                       const std::string& specificationOption) {
  auto environment = std::make_unique<CheckEnvironment>();
  environment->operators = findOperatorFolder(fs, documentFolder);
  SpecificationChoice choice = chooseSpecification(fs, documentFolder, specificationOption);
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
    environment->declarations = DeclarationTable();
    environment->specificationProblem =
        "The specification " + choice.path + " could not be loaded:\n" + messages;
    return environment;
  }
  environment->loaderReport = messages;
  environment->specificationText = std::move(*bytes);
  environment->declarationSites = findDeclarationSites(environment->specificationText);
  return environment;
}

}  // namespace vornix
