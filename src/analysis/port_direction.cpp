#include "analysis/port_direction.h"

#include <optional>

#include "analysis/expression.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

// The misuse flag of an access against its port's direction: 0 for an input port written,
// 1 for an output port read; nothing for every allowed access.
std::optional<std::int32_t> misuseFlag(ElementKind declared, AccessKind used) {
  if (declared == ElementKind::InputPort && used == AccessKind::Write) return 0;
  if (declared == ElementKind::OutputPort && used == AccessKind::Read) return 1;
  return std::nullopt;
}

}  // namespace

void applyPortDirectionRule(const AccessReport& report, const AccessEntry& entry,
                            std::vector<std::unique_ptr<PortErrorReport>>& portErrors) {
  const ElementDeclaration* declaration = entry.access->declaration;
  if (!declaration) return;
  std::optional<std::int32_t> isOutput = misuseFlag(declaration->kind, entry.kind);
  if (!isOutput) return;
  auto misuse = std::make_unique<PortMisuse>(PortMisuse{entry.access->name, *isOutput});
  portErrors.push_back(
      std::make_unique<PortErrorReport>(report.element(), std::move(misuse), entry.access));
}

}  // namespace vornix
