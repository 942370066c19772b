#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/access_entry.h"
#include "analysis/micro_element_order.h"

namespace vornix {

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
  explicit NameErrorReport(std::string name) : unrecognizedName(std::move(name)) {}
  std::string errorText() const override;
  std::string unrecognizedName;
};

struct PortMisuse {
  std::string portName;
  std::int32_t isOutput = 0;  // 0: an input port written, 1: an output port read
};

class PortErrorReport : public MicroElementErrorReport {
 public:
  PortErrorReport(MicroElement* element, std::unique_ptr<PortMisuse> misuse);
  std::string errorText() const override;
  std::unique_ptr<PortMisuse> misuse;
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
  RangeErrorReport(std::unique_ptr<WidthMismatch> mismatch, bool warning)
      : mismatch(std::move(mismatch)), warning(warning) {}
  std::string errorText() const override;
  std::unique_ptr<WidthMismatch> mismatch;
  bool warning = false;
};

}  // namespace vornix
