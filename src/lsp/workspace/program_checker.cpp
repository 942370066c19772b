#include "lsp/workspace/program_checker.h"

#include <ostream>

#include "common/text.h"
#include "frontend/check_program.h"
#include "frontend/program_source.h"
#include "lsp/workspace/check_environment.h"
#include "lsp/workspace/source_offsets.h"
#include "report/finding_collector.h"
#include "report/program_index.h"
#include "report/rule_levels.h"

namespace vornix {
namespace {

// The blocks whose header was read, in text order, each with its elements.
std::vector<IndexedBlock> blocksOf(const ProgramIndex& program, const SourceOffsets& lines) {
  const std::pair<const std::optional<SourceRange>&, SymbolKind> headers[] = {
      {program.instructionsHeader, SymbolKind::Instruction},
      {program.operationsHeader, SymbolKind::Operation},
      {program.conditionsHeader, SymbolKind::Condition}};
  std::vector<IndexedBlock> blocks;
  for (const auto& [header, kind] : headers) {
    if (!header) continue;
    TextSpan headerSpan = lines.spanOf(*header);
    IndexedBlock block{kind, headerSpan, headerSpan, {}};
    for (const ProgramIndex::Symbol& symbol : program.symbols) {
      if (symbol.kind != kind) continue;
      IndexedElement element{symbol.name, lowerCopy(symbol.name), lines.spanOf(symbol.lineRange),
                             lines.spanOf(symbol.nameRange)};
      block.span.end = std::max(block.span.end, element.span.end);
      block.elements.push_back(std::move(element));
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<SymbolUse> usesOf(const ProgramIndex& program, const SourceOffsets& lines) {
  std::vector<SymbolUse> uses;
  for (const ProgramIndex::Reference& reference : program.references) {
    if (reference.constant) continue;
    uses.push_back({reference.kind, reference.name, lines.spanOf(reference.range)});
  }
  return uses;
}

}  // namespace

DocumentAnalysis ProgramChecker::analyze(const std::string& path, std::string_view text,
                                         const CheckEnvironment& environment) {
  std::ostream discarded(nullptr);  // a stream without a buffer drops everything at once
  CheckResult result = checkProgram(ProgramSource::fromText(text), environment.declarations,
                                    environment.operators.library, discarded);
  DocumentAnalysis analysis;
  // The rules off by default stay off: the server reports what a plain command line reports.
  analysis.findings = applyRuleLevels(collectFindings(*result.store, path), {}).findings;
  std::shared_ptr<const ReportBuilder> store = std::move(result.store);
  analysis.buildIndex = [store](std::string_view checkedText) {
    ProgramIndex program = buildProgramIndex(*store);
    SourceOffsets lines(checkedText);
    return DocumentIndex{blocksOf(program, lines), usesOf(program, lines)};
  };
  return analysis;
}

}  // namespace vornix
