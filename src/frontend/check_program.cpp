#include "frontend/check_program.h"

#include <malloc.h>

#include <algorithm>
#include <ostream>

#include "analysis/check_stages.h"
#include "frontend/parser.h"
#include "frontend/parser_context.h"
#include "frontend/program_builder.h"
#include "frontend/recovering_parse.h"
#include "frontend/scan_pipeline.h"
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
void placeHeaderErrors(SourceRecords& source, const std::optional<TextSpan>& open,
                       const std::vector<TextSpan>& closedHeaders) {
  std::vector<SyntaxErrorRecord>& errors = source.syntaxErrors;
  if (open && !errors.empty() && errors.back().atEnd) {
    errors.back() = errorAt(std::move(errors.back().message), *open);
  }
  if (closedHeaders.empty()) return;
  for (const TextSpan& header : closedHeaders) {
    errors.push_back(errorAt(kConditionHeaderMessage, header));
  }
  std::stable_sort(errors.begin(), errors.end(),
                   [](const SyntaxErrorRecord& a, const SyntaxErrorRecord& b) {
                     return !a.atEnd && (b.atEnd || a.offset < b.offset);
                   });
}

// The parse of the feed's tokens into `store`, with what the scan (a Scanner or a ScanPipeline)
// leaves after it.
template <class Scan>
int parseFeed(ReportBuilder& store, Scan& scan, TokenFeed& feed, ProgramBuilder& builder,
              std::ostream& console, const ParserStackLimits& stackLimits,
              const std::vector<TextSpan>& closedHeaders) {
  ParseContext context(feed, builder, console, store.source, stackLimits);
  const int status = parseMicroProgram(context);
  placeHeaderErrors(store.source, scan.openConditionHeader(), closedHeaders);
  store.program.dropPending();
  store.source.text = scan.takeText();
  store.syntaxErrors = status == 1 || !store.failedElements.empty();
  return status;
}

// Whether the text can be read ahead of the parse: held in memory or a regular file.
bool canReadAhead(const ProgramSource& source) {
  return source.file() == nullptr || source.file()->regularSize().has_value();
}

}  // namespace

int parseProgram(ReportBuilder& store, const ProgramSource& source,
                 const DeclarationTable& declarations, std::ostream& console,
                 const ParserStackLimits& stackLimits, const ParseMode& mode) {
  store.declarations.bind(declarations, store.symbols);
  ProgramBuilder builder(store);
  const bool shortcut = stackLimits.maxDepth >= kShortcutStackDepth;
  const int status = [&] {
    if (mode.scanAheadBlockTokens > 0 && !mode.recovering && canReadAhead(source)) {
      int parsed = 0;
      {
        ScanPipeline pipeline(source, console, store.symbols, mode.scanAheadBlockTokens);
        TokenFeed feed(pipeline, builder, shortcut);
        parsed = parseFeed(store, pipeline, feed, builder, console, stackLimits, {});
      }
      // The blocks the scanning thread filled lie freed in a heap of that thread's own, where
      // nothing of this check would use them again: they go back to the system.
      malloc_trim(0);
      return parsed;
    }
    Scanner scanner(source, console, store.symbols);
    if (mode.recovering) scanner.closeBrokenHeaders();
    TokenFeed feed(scanner, builder, shortcut);
    feed.useRepairs(mode.repairs);
    return parseFeed(store, scanner, feed, builder, console, stackLimits, scanner.closedHeaders());
  }();
  // Once the scan's buffers are gone: the slots take their room.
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
  ParseMode mode;
  if (options.threads >= 2) mode.scanAheadBlockTokens = options.scanBlockTokens;
  int status = options.recover
                   ? parseRecovering(store, source.text(), declarations, options.stackLimits)
                   : parseProgram(store, source, declarations, console, options.stackLimits, mode);
  if (options.afterParse) options.afterParse(store);
  std::ostream silent(nullptr);
  runCheckStages(store, library, options.recover ? silent : console,
                 StageThreads{.threads = options.threads, .workers = options.workers});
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
