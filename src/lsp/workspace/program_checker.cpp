/*
 * Runs the checker over a text in memory and keeps what the editor features need: findings, a
 * completeness flag, the order of the operations and a way to build the index later. A check that
 * stopped early is followed by a second, recovering one, which adds findings only; the flag, the
 * order and the index come from the first. The index builder holds on to that first store and
 * measures its byte spans in the store's own source text.
 */
#include "lsp/workspace/program_checker.h"

#include <algorithm>
#include <ostream>

#include "analysis/report_builder.h"
#include "common/source_text.h"
#include "common/text.h"
#include "frontend/check_program.h"
#include "frontend/program_source.h"
#include "frontend/recovered_findings.h"
#include "frontend/syntax_explanation.h"
#include "lsp/workspace/check_environment.h"
#include "report/finding_collector.h"
#include "report/program_index.h"

namespace vornix {
namespace {

// The blocks whose header was read, in text order, each with its elements.
std::vector<IndexedBlock> blocksOf(const ProgramIndex& program, const SourceText& lines) {
  const std::pair<const std::optional<SourceRange>&, SymbolKind> headers[] = {
      {program.instructionsHeader, SymbolKind::Instruction},
      {program.operationsHeader, SymbolKind::Operation},
      {program.conditionsHeader, SymbolKind::Condition}};
  std::vector<IndexedBlock> blocks;
  for (const auto& [header, kind] : headers) {
    if (!header) continue;
    TextSpan headerSpan = spanOf(lines, *header);
    // The block's span starts as its header's and grows with its elements: a header at 10..20 with
    // elements ending at 35 and 50 gives 10..50. A block without elements keeps the header's span.
    IndexedBlock block{kind, headerSpan, headerSpan, {}};
    for (const ProgramIndex::Symbol& symbol : program.symbols) {
      if (symbol.kind != kind) continue;
      IndexedElement element{symbol.name, lowerCopy(symbol.name), spanOf(lines, symbol.lineRange),
                             spanOf(lines, symbol.nameRange)};
      block.span.end = std::max(block.span.end, element.span.end);
      block.elements.push_back(std::move(element));
    }
    blocks.push_back(std::move(block));
  }
  return blocks;
}

std::vector<SymbolUse> usesOf(const ProgramIndex& program, const SourceText& lines) {
  std::vector<SymbolUse> uses;
  for (const ProgramIndex::Reference& reference : program.references) {
    if (reference.constant) continue;
    uses.push_back(
        {reference.kind, reference.name, spanOf(lines, reference.range), reference.width});
  }
  return uses;
}

// The micro-operations the blocks leave out: those defined again, those without a body.
void addShadowedOperations(const ReportBuilder& store, DocumentIndex& index) {
  const SourceText& lines = store.source.text;
  for (auto [id, operation] : store.program.operations.enumerate()) {
    // The slot of a name leads to the one definition that counts for it; an operation with another
    // id is a further definition of that name.
    if (store.slots.find(operation.name) == id) continue;
    std::string name = store.symbols.str(operation.name);
    // The span is measured from the name's offset and length alone, so the same one serves for the
    // element and for its name.
    const TextSpan span = spanOf(
        lines, rangeAt(lines, operation.nameOffset, static_cast<std::uint32_t>(name.size())));
    index.shadowedOperations.push_back({name, lowerCopy(name), span, span});
  }
  for (const FailedElementRecord& operation : store.emptyOperations) {
    index.bodilessOperations.push_back(lowerCopy(store.symbols.str(operation.name)));
  }
  // Sorting gives up the store's order; a name recorded twice stays in the list twice.
  std::sort(index.bodilessOperations.begin(), index.bodilessOperations.end());
}

}  // namespace

DocumentAnalysis ProgramChecker::analyze(const std::string& path, std::string_view text,
                                         const CheckEnvironment& environment) {
  std::ostream discarded(nullptr);  // a stream without a buffer drops everything at once
  CheckResult result =
      checkProgram(ProgramSource::fromText(text, SourceBytes::Keep), environment.declarations,
                   environment.operators.library, discarded);
  DocumentAnalysis analysis;
  analysis.findings = collectFindings(*result.store, path);
  explainSyntaxFindings(analysis.findings, *result.store);
  if (parseStoppedEarly(*result.store, result.parseStatus)) {
    // One slip hides nothing: the recovering parse reads on past the syntax error.
    CheckOptions options;
    options.recover = true;
    CheckResult recovered = checkProgram(ProgramSource::fromText(text), environment.declarations,
                                         environment.operators.library, discarded, options);
    std::vector<Finding> more = collectFindings(*recovered.store, path);
    explainSyntaxFindings(more, *recovered.store);
    addRecoveredFindings(analysis.findings, std::move(more));
  }
  // Judged by the first check alone: a recovering parse that reads on to the end does not make the
  // text complete.
  analysis.complete = result.parseStatus == 0 && !result.store->syntaxErrors &&
                      result.store->source.syntaxErrors.empty();
  for (OperationId id : result.store->slots.inNameOrder()) {
    analysis.operationOrder.push_back(
        lowerCopy(result.store->symbols.str(result.store->program.operations[id].name)));
  }
  // The findings, the flag and the order above read result.store, so the move has to come after
  // them. The lambda's copy of the pointer then keeps the store alive for as long as the analysis
  // holds buildIndex.
  std::shared_ptr<const ReportBuilder> store = std::move(result.store);
  analysis.buildIndex = [store]() {
    ProgramIndex program = buildProgramIndex(*store);
    const SourceText& lines = store->source.text;
    DocumentIndex index{blocksOf(program, lines), usesOf(program, lines), {}, {}};
    addShadowedOperations(*store, index);
    return index;
  };
  return analysis;
}

}  // namespace vornix
