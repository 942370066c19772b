#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/report_builder.h"
#include "frontend/check_program.h"
#include "specification/declaration_table.h"

namespace vornix::testing {

// A store that also counts the block hand-overs and notes how much console text had been
// written at each of them.
class RecordingStore : public ReportBuilder {
 public:
  explicit RecordingStore(const std::ostringstream& console) : console_(console) {}
  void setMicroInstructions(std::vector<std::unique_ptr<MicroInstruction>>& list) override {
    ++instructionCalls;
    note("instructions");
    ReportBuilder::setMicroInstructions(list);
  }
  void setMicroOperations(std::vector<std::unique_ptr<MicroOperation>>& list) override {
    ++operationCalls;
    note("operations");
    ReportBuilder::setMicroOperations(list);
  }
  void setLogicalConditions(std::vector<std::unique_ptr<LogicalCondition>>& list) override {
    ++conditionCalls;
    note("conditions");
    ReportBuilder::setLogicalConditions(list);
  }
  int instructionCalls = 0;
  int operationCalls = 0;
  int conditionCalls = 0;
  // The console text with a mark "<block>" where each hand-over happened.
  std::string timeline(const std::string& console) const {
    std::string text;
    std::size_t done = 0;
    for (const auto& [position, block] : handOvers_) {
      text += console.substr(done, position - done) + "<" + block + ">";
      done = position;
    }
    return text + console.substr(done);
  }

 private:
  void note(const char* block) { handOvers_.emplace_back(console_.str().size(), block); }
  const std::ostringstream& console_;
  std::vector<std::pair<std::size_t, std::string>> handOvers_;
};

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

  std::vector<std::string> failedNames() const {
    std::vector<std::string> names;
    for (const auto& report : store.failedElements) names.push_back(report->elementName);
    return names;
  }

  std::vector<std::string> operationNames() const {
    std::vector<std::string> names;
    for (const auto& [name, operation] : store.microOperations) names.push_back(name);
    return names;
  }

  std::vector<std::string> conditionNames() const {
    std::vector<std::string> names;
    for (const auto& condition : store.logicalConditions) names.push_back(condition->name);
    return names;
  }

  std::ostringstream console;
  RecordingStore store{console};
  DeclarationTable declarations;

 private:
  std::string text_;
};

}  // namespace vornix::testing
