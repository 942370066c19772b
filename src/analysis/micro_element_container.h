#pragma once

#include <memory>
#include <vector>

namespace vornix {

class MicroInstruction;
class MicroOperation;
class LogicalCondition;

// What the parser hands its completed blocks to. Each call takes the elements out of the
// list; the list object itself stays the caller's.
class IMicroElementContainer {
 public:
  virtual void setMicroInstructions(std::vector<std::unique_ptr<MicroInstruction>>& list) = 0;
  virtual void setMicroOperations(std::vector<std::unique_ptr<MicroOperation>>& list) = 0;
  virtual void setLogicalConditions(std::vector<std::unique_ptr<LogicalCondition>>& list) = 0;
  virtual ~IMicroElementContainer() = default;
};

}  // namespace vornix
