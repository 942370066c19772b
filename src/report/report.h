#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/access_entry.h"
#include "analysis/micro_element_order.h"

namespace vornix {

class ElementAccess;
class MicroElement;
class MicroOperation;

// Root of every finding.
class Report {
 public:
  virtual ~Report() = 0;
};

// A micro-operation or logical condition whose line failed to parse.
class ParserErrorReport : public Report {
 public:
  explicit ParserErrorReport(std::string name) : elementName(std::move(name)) {}
  std::string elementName;
  std::uint32_t nameOffset = 0;  // where its name starts in the program
};

// A syntax error line of the console, with where it was detected.
struct SyntaxErrorRecord {
  std::string message;       // the line's text after its "ERROR" lead
  std::uint32_t offset = 0;  // the token, or the character, it was detected at
  std::uint32_t length = 0;
  bool atEnd = false;  // detected at the end of the input
};

// A report that belongs to a micro-element.
class MicroElementReport : public Report {
 public:
  MicroElement* element() const { return element_; }
  void setElement(MicroElement* element) { element_ = element; }

 private:
  MicroElement* element_ = nullptr;
};

// A finding that renders as one log line.
class IErrorReport {
 public:
  virtual ~IErrorReport() = default;
  // The report's line, without line end. Only called on bound reports.
  virtual std::string errorText() const = 0;
};

// The accesses recorded by one check (not a finding; read by the race analysis and the
// port rule).
class AccessReport : public MicroElementReport {
 public:
  std::vector<AccessEntry> entries;
};

class MicroElementErrorReport : public MicroElementReport, public IErrorReport {};

class NameErrorReport : public MicroElementErrorReport {
 public:
  explicit NameErrorReport(std::string name, const ElementAccess* site = nullptr)
      : unrecognizedName(std::move(name)), site(site) {}
  std::string errorText() const override;
  std::string unrecognizedName;
  const ElementAccess* site;  // the use of the name
};

struct PortMisuse {
  std::string portName;
  std::int32_t isOutput = 0;  // 0: an input port written, 1: an output port read
};

class PortErrorReport : public MicroElementErrorReport {
 public:
  PortErrorReport(MicroElement* element, std::unique_ptr<PortMisuse> misuse,
                  const ElementAccess* site = nullptr);
  std::string errorText() const override;
  std::unique_ptr<PortMisuse> misuse;
  const ElementAccess* site;  // the use of the port
};

using MicroOperationSet = std::set<MicroOperation*, MicroElementOrder>;

class RaceConditionReport : public MicroElementErrorReport {
 public:
  RaceConditionReport(std::string name, MicroOperationSet operations)
      : elementName(std::move(name)), operations(std::move(operations)) {}
  std::string errorText() const override;
  std::string elementName;
  MicroOperationSet operations;
};

struct WidthMismatch {
  std::string firstName;
  std::string firstWidth;
  std::string secondName;
  std::string secondWidth;
};

class RangeErrorReport : public MicroElementErrorReport {
 public:
  RangeErrorReport(std::unique_ptr<WidthMismatch> mismatch, bool warning,
                   const ElementAccess* site = nullptr)
      : mismatch(std::move(mismatch)), warning(warning), site(site) {}
  std::string errorText() const override;
  std::unique_ptr<WidthMismatch> mismatch;
  bool warning = false;
  const ElementAccess* site;  // the first access of the pair
};

}  // namespace vornix
