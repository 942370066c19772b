#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/expression.h"
#include "analysis/micro_element_order.h"
#include "analysis/report_set.h"

namespace vornix {

class MicroOperation;

// Base of micro-instructions, micro-operations and logical conditions.
class MicroElement {
 public:
  explicit MicroElement(std::string name);
  virtual ~MicroElement() = default;
  MicroElement(const MicroElement&) = delete;
  MicroElement& operator=(const MicroElement&) = delete;

  // Records this element's accesses and findings into `target`.
  virtual void check(ReportSet& target) = 0;

  ReportSet reports;  // working set, empty between checks
  std::string name;
  std::uint32_t nameOffset = 0;  // where the name starts in the program
  // Creation order in the process; stands for object identity wherever elements are
  // ordered by identity.
  const std::uint64_t sequence;
};

using MicroOperationMap = std::map<std::string, std::unique_ptr<MicroOperation>>;

class MicroInstruction : public MicroElement {
 public:
  // Upper-cases the name.
  MicroInstruction(std::string name, std::unique_ptr<std::vector<std::string>> operationNames);

  // Resolves the pending names against the store's micro-operations; called once.
  void link(const MicroOperationMap& microOperations);
  // Re-checks the linked micro-operations and keeps only race conditions.
  void check(ReportSet& target) override;

  std::unique_ptr<std::vector<std::string>> operationNames;  // null after link
  std::vector<std::uint32_t> operationNameOffsets;           // one per listed name
  // Every listed name in list order, after link: the micro-operation (null when there is none
  // of that name) and where the name stands.
  struct ListedOperation {
    std::string name;
    const MicroOperation* operation;
    std::uint32_t offset;
  };
  std::vector<ListedOperation> listed;
  std::set<MicroOperation*, MicroElementOrder> operations;
};

class MicroOperation : public MicroElement {
 public:
  MicroOperation(std::string name, std::unique_ptr<OperationExpression> body);
  void check(ReportSet& target) override;

  std::unique_ptr<OperationExpression> body;
};

class LogicalCondition : public MicroElement {
 public:
  LogicalCondition(std::string name, std::unique_ptr<BooleanExpression> condition);
  void check(ReportSet& target) override;

  std::unique_ptr<BooleanExpression> condition;
};

}  // namespace vornix
