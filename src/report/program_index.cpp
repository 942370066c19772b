#include "report/program_index.h"

#include <algorithm>
#include <tuple>

#include "analysis/expression.h"
#include "analysis/report_builder.h"
#include "common/line_table.h"
#include "report/finding_collector.h"
#include "specification/element_declaration.h"

namespace vornix {
namespace {

constexpr std::uint32_t kHeaderLength = 1;

std::uint32_t lengthOf(const std::string& name) {
  return static_cast<std::uint32_t>(name.size());
}

bool before(const SourceRange& a, const SourceRange& b) {
  return std::tie(a.line, a.column) < std::tie(b.line, b.column);
}

class IndexBuilder {
 public:
  explicit IndexBuilder(const ReportBuilder& store) : store_(store), lines_(store.source.lines) {}

  ProgramIndex build() {
    headers();
    for (const auto& instruction : store_.microInstructions) addInstruction(*instruction);
    for (const auto& [name, operation] : store_.microOperations) {
      addSymbol(SymbolKind::Operation, *operation);
      const auto* call = dynamic_cast<const GeneralizedCallExpression*>(operation->body.get());
      if (call) {
        addReference(ReferenceKind::GeneralizedCall, *call->access, operation->name);
      } else {
        addAccesses(*operation->body, operation->name);
      }
    }
    for (const auto& condition : store_.logicalConditions) {
      addSymbol(SymbolKind::Condition, *condition);
      addAccesses(*condition->condition, condition->name);
    }
    std::stable_sort(index_.symbols.begin(), index_.symbols.end(),
                     [](const auto& a, const auto& b) { return before(a.nameRange, b.nameRange); });
    std::stable_sort(index_.references.begin(), index_.references.end(),
                     [](const auto& a, const auto& b) { return before(a.range, b.range); });
    return std::move(index_);
  }

 private:
  void headers() {
    const SourceRecords& source = store_.source;
    auto header = [&](const std::optional<std::uint32_t>& offset) -> std::optional<SourceRange> {
      if (!offset) return std::nullopt;
      SourceRange range = rangeAt(lines_, *offset, kHeaderLength);
      TextPosition end = lines_.endOfLine(range.line);
      range.endColumn = end.column;
      return range;
    };
    index_.instructionsHeader = header(source.instructionsHeader);
    index_.operationsHeader = header(source.operationsHeader);
    index_.conditionsHeader = header(source.conditionsHeader);
  }

  void addInstruction(const MicroInstruction& instruction) {
    addSymbol(SymbolKind::Instruction, instruction);
    for (const auto& listed : instruction.listed) {
      ProgramIndex::Reference reference{ReferenceKind::Operation,
                                        listed.name,
                                        rangeAt(lines_, listed.offset, lengthOf(listed.name)),
                                        instruction.name,
                                        listed.operation != nullptr,
                                        false};
      index_.references.push_back(std::move(reference));
    }
  }

  void addSymbol(SymbolKind kind, const MicroElement& element) {
    SourceRange name = rangeAt(lines_, element.nameOffset, lengthOf(element.name));
    SourceRange line = name;
    TextPosition end = lines_.endOfLine(name.line);
    line.endColumn = end.column;
    index_.symbols.push_back({kind, element.name, name, line});
  }

  void addAccesses(const Expression& expression, const std::string& owner) {
    forEachAccess(expression, [&](const ElementAccess& access) {
      addReference(ReferenceKind::Element, access, owner);
    });
  }

  void addReference(ReferenceKind kind, const ElementAccess& access, const std::string& owner) {
    const bool constant = access.declaration && isConstantKind(access.declaration->kind);
    index_.references.push_back({kind, access.name,
                                 rangeAt(lines_, access.offset, lengthOf(access.name)), owner,
                                 access.declaration != nullptr, constant});
  }

  const ReportBuilder& store_;
  const LineTable& lines_;
  ProgramIndex index_;
};

}  // namespace

ProgramIndex buildProgramIndex(const ReportBuilder& store) {
  return IndexBuilder(store).build();
}

}  // namespace vornix
