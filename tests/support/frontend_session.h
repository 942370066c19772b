#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/report_builder.h"
#include "frontend/check_program.h"
#include "specification/declaration_table.h"

namespace vornix::testing {

// One parse of an in-memory micro-program into a fresh store and declaration table, with the
// console captured in a string.
class FrontendSession {
 public:
  explicit FrontendSession(std::string text) : text_(std::move(text)) {}
  FrontendSession(const FrontendSession&) = delete;
  FrontendSession& operator=(const FrontendSession&) = delete;

  int parse(const ParserStackLimits& limits = {}) {
    return parseProgram(store, ProgramSource::fromText(text_), declarations, console, limits);
  }
  std::string output() const { return console.str(); }

  // Every syntax error line, in order, from its "ERROR: " on (text that the scanner copied
  // to the console may stand before it on the same line).
  std::vector<std::string> errorLines() const {
    std::vector<std::string> lines;
    std::istringstream in(console.str());
    for (std::string line; std::getline(in, line);) {
      std::size_t start = line.find("ERROR: ");
      if (start != std::string::npos) lines.push_back(line.substr(start));
    }
    return lines;
  }

  std::string text(Symbol symbol) const { return store.symbols.str(symbol); }

  std::vector<std::string> failedNames() const {
    std::vector<std::string> names;
    for (const auto& failed : store.failedElements) names.push_back(text(failed.name));
    return names;
  }

  // The micro-operations by name, as the checks visit them.
  std::vector<std::string> operationNames() const {
    std::vector<std::string> names;
    for (OperationId id : store.slots.inNameOrder()) {
      names.push_back(text(store.program.operations[id].name));
    }
    return names;
  }

  std::vector<std::string> conditionNames() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < store.program.conditions.size(); ++i) {
      names.push_back(text(store.program.conditions[idAt<ConditionId>(i)].name));
    }
    return names;
  }

  bool kept(ProgramBlock block) const { return store.program.kept(block); }

  std::ostringstream console;
  ReportBuilder store;
  DeclarationTable declarations;

 private:
  std::string text_;
};

}  // namespace vornix::testing
