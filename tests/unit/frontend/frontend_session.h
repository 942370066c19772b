#pragma once

#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/report_builder.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/scanner.h"
#include "specification/declaration_table.h"

namespace vornix::testing {

// A store that also counts the block hand-overs and notes how much console text had been
// written at each of them.
class RecordingStore : public ReportBuilder {
 public:
  RecordingStore() : ReportBuilder("prog") {}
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
  void note(const char* block) {
    if (auto* console = dynamic_cast<std::ostringstream*>(parserConsole)) {
      handOvers_.emplace_back(console->str().size(), block);
    }
  }
  std::vector<std::pair<std::size_t, std::string>> handOvers_;
};

// Points the scanner and the parser at an in-memory micro-program, a fresh store and
// declaration table, and a console captured in a string; restores the context afterwards.
class FrontendSession {
 public:
  explicit FrontendSession(const std::string& text) : text_(text) {
    input_ = text_.empty() ? std::tmpfile() : fmemopen(text_.data(), text_.size(), "r");
    parserContainer = &store;
    parserDeclarations = &declarations;
    parserFailedElements = &store.failedElements;
    scannerInput = input_;
    parserConsole = &console;
    restartScanner();
  }
  ~FrontendSession() {
    restartScanner();
    scannerInput = nullptr;
    parserConsole = &std::cout;
    parserContainer = nullptr;
    parserDeclarations = nullptr;
    parserFailedElements = nullptr;
    if (input_ != nullptr) std::fclose(input_);
  }
  FrontendSession(const FrontendSession&) = delete;
  FrontendSession& operator=(const FrontendSession&) = delete;

  int parse() { return parseMicroProgram(); }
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

  RecordingStore store;
  DeclarationTable declarations;
  std::ostringstream console;

 private:
  std::string text_;
  std::FILE* input_ = nullptr;
};

}  // namespace vornix::testing
