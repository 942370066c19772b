#include "lsp/workspace/check_environment.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "lsp/workspace/specification_discovery.h"
#include "specification/spec_loader.h"

namespace vornix {
namespace {

// The loader's console text without its first line, which only names the file.
std::string loaderMessages(const std::string& console) {
  std::size_t newline = console.find('\n');
  std::string messages = newline == std::string::npos ? "" : console.substr(newline + 1);
  while (!messages.empty() && messages.back() == '\n') messages.pop_back();
  return messages;
}

std::string readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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
  std::ostringstream console;
  bool loaded = loadSpecification(environment->declarations, choice.path, fs, console);
  std::string messages = loaderMessages(console.str());
  if (!loaded) {
    environment->declarations = DeclarationTable();
    environment->specificationProblem =
        "The specification " + choice.path + " could not be loaded:\n" + messages;
    return environment;
  }
  environment->loaderReport = messages;
  environment->specificationText = readWholeFile(choice.path);
  environment->declarationSites = findDeclarationSites(environment->specificationText);
  return environment;
}

}  // namespace vornix
