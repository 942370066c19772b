#include "frontend/check_program.h"

#include <algorithm>
#include <ostream>

#include "analysis/check_stages.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/program_builder.h"
#include "frontend/recovering_parse.h"
#include "frontend/scanner.h"
#include "frontend/token_feed.h"

namespace vornix {
namespace {

// Element lines may bypass the parser only where no line of the grammar can reach the stack
// limit (the deepest needs fewer than 20 entries).
constexpr int kShortcutStackDepth = 64;

// The message of a syntax error at a "Logical Conditions:" that lacks "File Draw": the one the
// exact parse gives when it reads on to the end of the text.
constexpr char kConditionHeaderMessage[] = "parse error, expecting `LOGICAL_COND_HEADER'";

SyntaxErrorRecord errorAt(std::string message, const TextSpan& span) {
  return SyntaxErrorRecord{std::move(message), static_cast<std::uint32_t>(span.offset), span.length,
                           false};
}

// Puts the syntax error the exact parse made at the end of the text on the unfinished header
// that swallowed the rest of it; notes, when recovering, each header closed at its line's end.
void placeHeaderErrors(SourceRecords& source, const Scanner& scanner) {
  std::vector<SyntaxErrorRecord>& errors = source.syntaxErrors;
  const auto& open = scanner.openConditionHeader();
  if (open && !errors.empty() && errors.back().atEnd) {
    errors.back() = errorAt(std::move(errors.back().message), *open);
  }
  if (scanner.closedHeaders().empty()) return;
  for (const TextSpan& header : scanner.closedHeaders()) {
    errors.push_back(errorAt(kConditionHeaderMessage, header));
  }
  std::stable_sort(errors.begin(), errors.end(),
                   [](const SyntaxErrorRecord& a, const SyntaxErrorRecord& b) {
                     return !a.atEnd && (b.atEnd || a.offset < b.offset);
                   });
}

}  // namespace

int parseProgram(ReportBuilder& store, const ProgramSource& source,
                 const DeclarationTable& declarations, std::ostream& console,
                 const ParserStackLimits& stackLimits, const ParseMode& mode) {
  store.declarations.bind(declarations, store.symbols);
  Scanner scanner(source, console, store.symbols);
  if (mode.recovering) scanner.closeBrokenHeaders();
  ProgramBuilder builder(store);
  TokenFeed feed(scanner, builder, stackLimits.maxDepth >= kShortcutStackDepth);
  feed.useRepairs(mode.repairs);
  ParseContext context(scanner, feed, builder, console, store.source, stackLimits);
  int status = parseMicroProgram(context);
  placeHeaderErrors(store.source, scanner);
  store.program.dropPending();
  store.source.text = scanner.takeText();
  store.syntaxErrors = status == 1 || !store.failedElements.empty();
  linkMicroOperations(store);
  return status;
}

bool parseStoppedEarly(const ReportBuilder& store, int parseStatus) {
  if (parseStatus == 1) return true;
  const std::vector<SyntaxErrorRecord>& errors = store.source.syntaxErrors;
  return !errors.empty() && isBadCharacterMessage(errors.back().message);
}

int checkProgram(ReportBuilder& store, const ProgramSource& source,
                 const DeclarationTable& declarations, const GeneralLibrary& library,
                 std::ostream& console, const CheckOptions& options) {
  int status = options.recover
                   ? parseRecovering(store, source.text(), declarations, options.stackLimits)
                   : parseProgram(store, source, declarations, console, options.stackLimits);
  if (options.afterParse) options.afterParse(store);
  std::ostream silent(nullptr);
  runCheckStages(store, library, options.recover ? silent : console,
                 StageThreads{.threads = options.threads});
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
