/*
 * Gathers the positions of a store's section headers, named elements and name uses into one
 * ProgramIndex. The builder walks the instructions, then the operations, then the conditions,
 * appending to two lists that it shares across all three passes. Sorting comes last, because the
 * passes append by kind and not by place in the text. A builder serves for one index, since
 * build() moves the result out.
 */
#include "report/program_index.h"

#include <algorithm>
#include <tuple>

#include "analysis/accesses.h"
#include "analysis/report_builder.h"
#include "common/source_text.h"
#include "common/string_writer.h"
#include "report/finding_collector.h"
#include "report/report_text.h"

namespace vornix {
namespace {

constexpr std::uint32_t kHeaderLength = 1;

bool before(const SourceRange& a, const SourceRange& b) {
  return std::tie(a.line, a.column) < std::tie(b.line, b.column);
}

class IndexBuilder {
 public:
  // Keeps references into the store, which must therefore outlive the builder.
  explicit IndexBuilder(const ReportBuilder& store) : store_(store), lines_(store.source.text) {}

  ProgramIndex build() {
    headers();
    const ProgramRecords& program = store_.program;
    for (InstructionId id : program.instructions.ids()) addInstruction(id);
    for (OperationId id : store_.slots.inNameOrder()) {
      const MicroOperationRecord& operation = program.operations[id];
      const std::string name = text(operation.name);
      addSymbol(SymbolKind::Operation, name, operation.nameOffset);
      const bool call = operation.body.kind == ExpressionKind::GeneralizedCall;
      // The kind is chosen once per body, so the operands of a generalized call are all recorded
      // as GeneralizedCall and none as Operand.
      addOperands(operation.body, name, call ? SymbolKind::GeneralizedCall : SymbolKind::Operand);
    }
    for (auto [id, condition] : program.conditions.enumerate()) {
      const std::string name = text(condition.name);
      addSymbol(SymbolKind::Condition, name, condition.nameOffset);
      addOperands(condition.condition, name, SymbolKind::Operand);
    }
    // Operations were added in name order, so y2 may precede a y10 that stands above it in the
    // text. The stable sort restores text order and leaves entries with equal positions in the
    // order they were added.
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
      // The one-character length only fixes the start of the range; endColumn is then moved to the
      // end of that line. An absent header stays std::nullopt.
      SourceRange range = rangeAt(lines_, *offset, kHeaderLength);
      TextPosition end = lines_.endOfLine(range.line);
      range.endColumn = end.column;
      return range;
    };
    index_.instructionsHeader = header(source.instructionsHeader);
    index_.operationsHeader = header(source.operationsHeader);
    index_.conditionsHeader = header(source.conditionsHeader);
  }

  void addInstruction(InstructionId id) {
    const MicroInstructionRecord& instruction = store_.program.instructions[id];
    StringWriter upper;
    // The length of this composed name, not a scan of the source, decides how far the name's range
    // reaches.
    writeInstructionName(upper, store_, id);
    const std::string name = upper.take();
    addSymbol(SymbolKind::Instruction, name, instruction.nameOffset);
    for (ListedId id : instruction.listed) {
      // This id hides the instruction's id, whose name was already taken above to serve as owner.
      const ListedOperation& listed = store_.program.listed[id];
      std::string listedName = text(listed.name);
      const SourceRange range = rangeAt(lines_, listed.offset, lengthOf(listedName));
      // A listed name with no matching operation is still recorded, with declared false. The range
      // is computed beforehand because the name is moved away here.
      index_.references.push_back({SymbolKind::Operation, std::move(listedName), range, name,
                                   store_.slots.find(listed.name).has_value(), false});
    }
  }

  void addSymbol(SymbolKind kind, const std::string& name, std::uint32_t offset) {
    SourceRange nameRange = rangeAt(lines_, offset, lengthOf(name));
    SourceRange line = nameRange;
    line.endColumn = lines_.endOfLine(nameRange.line).column;
    index_.symbols.push_back({kind, name, nameRange, line});
  }

  // Every operand of the expression in the order written.
  void addOperands(Expression expression, const std::string& owner, SymbolKind kind) {
    for (OperandId id : ProgramRecords::operandsOf(expression)) {
      const Operand& operand = store_.program.operands[id];
      const DeclarationId declaration = store_.program.declarationOf(id);
      // An undeclared name still gets a reference, but its width stays 0 and accessWidth is not
      // asked about it.
      const bool declared = declaration != none<DeclarationId>();
      std::string name = text(operand.name);
      const SourceRange range = rangeAt(lines_, operand.offset, lengthOf(name));
      const std::int64_t width =
          declared ? accessWidth(store_.program, store_.declarations, id) : 0;
      index_.references.push_back({kind, std::move(name), range, owner, declared,
                                   store_.declarations.isConstant(declaration), width});
    }
  }

  std::string text(Symbol symbol) const { return store_.symbols.str(symbol); }
  static std::uint32_t lengthOf(const std::string& name) {
    return static_cast<std::uint32_t>(name.size());
  }

  const ReportBuilder& store_;
  const SourceText& lines_;
  ProgramIndex index_;
};

}  // namespace

ProgramIndex buildProgramIndex(const ReportBuilder& store) {
  return IndexBuilder(store).build();
}

}  // namespace vornix
