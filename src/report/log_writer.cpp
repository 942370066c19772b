#include "report/log_writer.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/report_builder.h"
#include "common/buffered_writer.h"
#include "common/parallel_tasks.h"
#include "common/string_writer.h"
#include "common/symbol_map.h"
#include "report/report_text.h"

namespace vornix {
namespace {

constexpr std::string_view kSyntaxErrorsLine =
    "Syntax errors detected, report might be incomplete\n";
constexpr std::string_view kFailedVerticesLead = "Failed vertices: ";
constexpr std::string_view kNamesTitle = "Unrecognized Names:\n";
constexpr std::string_view kRangesTitle = "Range access errors:\n";
constexpr std::string_view kPortsTitle = "Port access errors:\n";
constexpr std::string_view kRacesTitle = "Race conditions:\n";
constexpr std::string_view kGeneralsTitle = "Unrecognized generalized operators:\n";
constexpr std::string_view kNoErrorsLine = "No errors detected     ";

template <typename Writer>
void line(Writer& out, const ReportBuilder& store, const RangeErrorRecord& record) {
  if (record.warning) out << kWarningLead;
  writeSymbol(out, store, record.element);
  out << kElementSeparator;
  writeRangeMessage(out, store, record);
  out << '\n';
}

template <typename Writer>
void line(Writer& out, const ReportBuilder& store, const PortErrorRecord& record) {
  writeSymbol(out, store, record.element);
  out << kElementSeparator;
  writePortMessage(out, store, record);
  out << '\n';
}

template <typename Writer>
void line(Writer& out, const ReportBuilder& store, const RaceRecord& record) {
  writeInstructionName(out, store, record.instruction);
  out << kElementSeparator;
  writeRaceMessage(out, store, record);
  out << '\n';
}

// How long a report's line is, in lines of the usual length: a race lists its operations, a
// few to a usual line; every other report takes one.
constexpr std::size_t kMembersPerLine = 8;

std::size_t lineWeight(const RaceRecord& record) {
  return 1 + record.members.size() / kMembersPerLine;
}
template <typename RecordT>
constexpr std::size_t lineWeight(const RecordT&) {
  return 1;
}

// The lines of the unrecognized names (or generalized operators) of `reports`: one per distinct
// name in byte order, listing the element of every report of that name (in list order).
template <typename Writer, typename IdT>
void groupedLines(Writer& out, const ReportBuilder& store,
                  const IdTable<IdT, NameErrorRecord>& reports) {
  std::vector<std::uint32_t> groupOf(reports.size());
  std::vector<Symbol> names;
  std::vector<std::uint32_t> sizes;
  SymbolMap groups;
  for (auto [id, record] : reports.enumerate()) {
    const Symbol name = record.name;
    std::optional<std::uint32_t> group = groups.find(name);
    if (!group) {
      group = static_cast<std::uint32_t>(names.size());
      groups.set(name, *group);
      names.push_back(name);
      sizes.push_back(0);
    }
    groupOf[indexOf(id)] = *group;
    ++sizes[*group];
  }
  // Each group's first position among the reports, groups in byte order of their names.
  std::vector<std::string> texts;
  texts.reserve(names.size());
  for (Symbol name : names) texts.push_back(store.symbols.str(name));
  std::vector<std::uint32_t> byText(names.size());
  std::iota(byText.begin(), byText.end(), 0);
  std::sort(byText.begin(), byText.end(),
            [&](std::uint32_t a, std::uint32_t b) { return texts[a] < texts[b]; });
  std::vector<std::uint32_t> start(names.size());
  std::uint32_t next = 0;
  for (std::uint32_t group : byText) {
    start[group] = next;
    next += sizes[group];
  }
  std::vector<Symbol> elements(reports.size());
  for (auto [id, record] : reports.enumerate()) {
    elements[start[groupOf[indexOf(id)]]++] = record.element;
  }
  std::uint32_t at = 0;
  for (std::uint32_t group : byText) {
    out << texts[group] << kElementSeparator;
    for (std::uint32_t end = at + sizes[group]; at < end; ++at) {
      writeSymbol(out, store, elements[at]);
      out << ' ';
    }
    out << '\n';
  }
}

// What a report's line reads first, asked for a few reports ahead: the sites lie all over the
// program's operands.
void prefetch(const ReportBuilder& store, const RangeErrorRecord& record) {
  __builtin_prefetch(&store.program.operands[record.first]);
  __builtin_prefetch(&store.program.operands[record.second]);
}
void prefetch(const ReportBuilder& store, const PortErrorRecord& record) {
  __builtin_prefetch(&store.program.operands[record.site]);
}
void prefetch(const ReportBuilder& store, const RaceRecord& record) {
  __builtin_prefetch(&store.program.instructions[record.instruction]);
}

// How many reports ahead a line's operands are asked for.
constexpr std::size_t kPrefetchAhead = 8;

// The lines of the reports at positions [begin, end) of `reports`.
template <typename Writer, typename IdT, typename RecordT>
void plainLines(Writer& out, const ReportBuilder& store, const IdTable<IdT, RecordT>& reports,
                std::size_t begin, std::size_t end) {
  for (std::size_t at = begin; at < end; ++at) {
    if (at + kPrefetchAhead < end) prefetch(store, reports[idAt<IdT>(at + kPrefetchAhead)]);
    line(out, store, reports[idAt<IdT>(at)]);
  }
}

// The five sections in log order.
enum class Section { Names, Ranges, Ports, Races, Generals };
constexpr Section kSections[] = {Section::Names, Section::Ranges, Section::Ports, Section::Races,
                                 Section::Generals};

std::string_view titleOf(Section section) {
  switch (section) {
    case Section::Names:
      return kNamesTitle;
    case Section::Ranges:
      return kRangesTitle;
    case Section::Ports:
      return kPortsTitle;
    case Section::Races:
      return kRacesTitle;
    case Section::Generals:
      return kGeneralsTitle;
  }
  return {};
}

std::size_t reportCount(const ReportRecords& reports, Section section) {
  switch (section) {
    case Section::Names:
      return reports.nameErrors.size();
    case Section::Ranges:
      return reports.rangeErrors.size();
    case Section::Ports:
      return reports.portErrors.size();
    case Section::Races:
      return reports.races.size();
    case Section::Generals:
      return reports.unknownOperators.size();
  }
  return 0;
}

// The lines of `section`'s reports at positions [begin, end); a grouped section is written
// whole.
template <typename Writer>
void sectionLines(Writer& out, const ReportBuilder& store, Section section, std::size_t begin,
                  std::size_t end) {
  const ReportRecords& reports = store.reports;
  switch (section) {
    case Section::Names:
      return groupedLines(out, store, reports.nameErrors);
    case Section::Ranges:
      return plainLines(out, store, reports.rangeErrors, begin, end);
    case Section::Ports:
      return plainLines(out, store, reports.portErrors, begin, end);
    case Section::Races:
      return plainLines(out, store, reports.races, begin, end);
    case Section::Generals:
      return groupedLines(out, store, reports.unknownOperators);
  }
}

// A run of one section's lines composed together: the title before the first, the empty line
// after the last.
struct LogPiece {
  Section section;
  std::size_t begin;
  std::size_t end;
  bool opens;
  bool closes;
};

template <typename Writer>
void writePiece(Writer& out, const ReportBuilder& store, const LogPiece& piece) {
  if (piece.opens) out << titleOf(piece.section);
  sectionLines(out, store, piece.section, piece.begin, piece.end);
  if (piece.closes) out << '\n';
}

// Where the pieces of about `perPiece` lines' weight of a plain section end: consecutive
// reports, a line longer than a piece alone in its own.
template <typename IdT, typename RecordT>
std::vector<std::size_t> pieceEnds(const IdTable<IdT, RecordT>& reports, std::size_t perPiece) {
  std::vector<std::size_t> ends;
  std::size_t weight = 0;
  for (auto [id, record] : reports.enumerate()) {
    weight += lineWeight(record);
    if (weight >= perPiece) {
      ends.push_back(indexOf(id) + 1);
      weight = 0;
    }
  }
  if (ends.empty() || ends.back() != reports.size()) ends.push_back(reports.size());
  return ends;
}

// Pieces of this many lines hold a whole section.
constexpr std::size_t kWholeSections = std::numeric_limits<std::size_t>::max();

std::vector<std::size_t> sectionPieceEnds(const ReportRecords& reports, Section section,
                                          std::size_t perPiece) {
  if (perPiece == kWholeSections) return {reportCount(reports, section)};
  switch (section) {
    case Section::Ranges:
      return pieceEnds(reports.rangeErrors, perPiece);
    case Section::Ports:
      return pieceEnds(reports.portErrors, perPiece);
    case Section::Races:
      return pieceEnds(reports.races, perPiece);
    case Section::Names:
    case Section::Generals:
      break;
  }
  return {reportCount(reports, section)};
}

// The pieces of every section that has reports, in log order.
std::vector<LogPiece> logPieces(const ReportRecords& reports, std::size_t perPiece) {
  std::vector<LogPiece> pieces;
  for (Section section : kSections) {
    if (reportCount(reports, section) == 0) continue;
    std::size_t begin = 0;
    const std::size_t first = pieces.size();
    for (std::size_t end : sectionPieceEnds(reports, section, perPiece)) {
      pieces.push_back({section, begin, end, pieces.size() == first, false});
      begin = end;
    }
    pieces.back().closes = true;
  }
  return pieces;
}

// Bytes reserved a line for a piece's text (most lines are shorter).
constexpr std::size_t kUsualLine = 128;

// The pieces a window holds per thread: the helpers sleep while it is full and go on when half
// of it is free, so it holds a few pieces a thread to keep every helper busy meanwhile.
constexpr std::size_t kPiecesPerThread = 2;

// The pieces composed on the helper threads a window of pieces ahead (so that only a window's
// text is held at once) and written in order.
void composeInParallel(const ReportBuilder& store, BufferedWriter& out,
                       const std::vector<LogPiece>& pieces, const LogThreads& threads) {
  const std::size_t window = std::size_t{threads.threads} * kPiecesPerThread;
  // Reserved here, so that the helpers compose into room the calling thread owns: a helper that
  // allocated would take an arena of its own, which a limit of address space may not leave.
  std::vector<std::string> texts(window);
  for (std::string& text : texts) text.reserve(threads.linesPerPiece * kUsualLine);
  auto make = [&](std::size_t piece, std::size_t slot) {
    StringWriter text(std::move(texts[slot]));
    writePiece(text, store, pieces[piece]);
    texts[slot] = text.take();
  };
  auto take = [&](std::size_t, std::size_t slot) { out.write(texts[slot]); };
  produceInOrder(pieces.size(), threads.threads, window, make, take, threads.workers);
}

}  // namespace

void writeLogHeader(const ReportBuilder& store, std::ostream& log) {
  if (!store.syntaxErrors) return;
  BufferedWriter out(log);
  out << kSyntaxErrorsLine;
  if (store.failedElements.empty()) return;
  out << kFailedVerticesLead;
  for (const FailedElementRecord& failed : store.failedElements) {
    writeSymbol(out, store, failed.name);
    out << ' ';
  }
  out << "\n\n";
}

void writeReport(const ReportBuilder& store, std::ostream& log, const LogThreads& threads) {
  BufferedWriter out(log);
  const std::vector<LogPiece> pieces =
      logPieces(store.reports, threads.threads > 1 ? threads.linesPerPiece : kWholeSections);
  if (pieces.size() > 1 && threads.threads > 1) {
    composeInParallel(store, out, pieces, threads);
  } else {
    for (const LogPiece& piece : pieces) writePiece(out, store, piece);
  }
  if (pieces.empty() && !store.syntaxErrors) out << kNoErrorsLine;
}

}  // namespace vornix
