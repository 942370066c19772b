#include "frontend/check_program.h"

#include "analysis/check_stages.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/program_builder.h"
#include "frontend/scanner.h"
#include "frontend/token_feed.h"

namespace vornix {
namespace {

// Element lines may bypass the parser only where no line of the grammar can reach the stack
// limit (the deepest needs fewer than 20 entries).
constexpr int kShortcutStackDepth = 64;

}  // namespace

int parseProgram(ReportBuilder& store, const ProgramSource& source,
                 const DeclarationTable& declarations, std::ostream& console,
                 const ParserStackLimits& stackLimits) {
  store.declarations.bind(declarations, store.symbols);
  Scanner scanner(source, console, store.symbols);
  ProgramBuilder builder(store);
  TokenFeed feed(scanner, builder, stackLimits.maxDepth >= kShortcutStackDepth);
  ParseContext context(scanner, feed, builder, console, store.source, stackLimits);
  int status = parseMicroProgram(context);
  store.program.dropPending();
  store.source.lines = scanner.takeLines();
  store.syntaxErrors = status == 1 || !store.failedElements.empty();
  linkMicroOperations(store);
  return status;
}

int checkProgram(ReportBuilder& store, const ProgramSource& source,
                 const DeclarationTable& declarations, const GeneralLibrary& library,
                 std::ostream& console, const CheckOptions& options) {
  int status = parseProgram(store, source, declarations, console, options.stackLimits);
  if (options.afterParse) options.afterParse(store);
  runCheckStages(store, library, console);
  return status;
}

CheckResult checkProgram(const ProgramSource& source, const DeclarationTable& declarations,
                         const GeneralLibrary& library, std::ostream& console,
                         const CheckOptions& options) {
  CheckResult result{std::make_unique<ReportBuilder>(), 0};
  result.parseStatus = checkProgram(*result.store, source, declarations, library, console, options);
  return result;
}

}  // namespace vornix
