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

// The reports of a section of unrecognized names (or generalized operators) by name: a group
// per distinct name in byte order, holding the element of every report of that name (in list
// order).
struct NameGroups {
  std::vector<std::string> names;
  std::vector<std::uint32_t> ends;  // where each group's elements end
  std::vector<Symbol> elements;

  std::size_t size() const { return names.size(); }
  std::uint32_t begin(std::size_t group) const { return group == 0 ? 0 : ends[group - 1]; }
};

template <typename IdT>
NameGroups groupByName(const ReportBuilder& store, const IdTable<IdT, NameErrorRecord>& reports) {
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
  NameGroups sorted;
  sorted.names.reserve(names.size());
  sorted.ends.reserve(names.size());
  std::vector<std::uint32_t> start(names.size());
  std::uint32_t next = 0;
  for (std::uint32_t group : byText) {
    start[group] = next;
    next += sizes[group];
    sorted.names.push_back(std::move(texts[group]));
    sorted.ends.push_back(next);
  }
  sorted.elements.resize(reports.size());
  for (auto [id, record] : reports.enumerate()) {
    sorted.elements[start[groupOf[indexOf(id)]]++] = record.element;
  }
  return sorted;
}

// The lines of the groups [begin, end): the name and the element of each of its reports.
template <typename Writer>
void groupLines(Writer& out, const ReportBuilder& store, const NameGroups& groups,
                std::size_t begin, std::size_t end) {
  for (std::size_t group = begin; group < end; ++group) {
    out << groups.names[group] << kElementSeparator;
    for (std::uint32_t at = groups.begin(group); at < groups.ends[group]; ++at) {
      writeSymbol(out, store, groups.elements[at]);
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

// A run of one section's lines composed together: the title before the first, the empty line
// after the last.
struct LogPiece {
  Section section;
  std::size_t begin;
  std::size_t end;
  bool opens;
  bool closes;
};

// Pieces of this many lines hold a whole section.
constexpr std::size_t kWholeSections = std::numeric_limits<std::size_t>::max();

// Where the pieces of about `perPiece` lines' weight of `count` lines end: consecutive lines,
// a line longer than a piece alone in its own.
template <typename Weight>
std::vector<std::size_t> pieceEnds(std::size_t count, std::size_t perPiece, Weight weightOf) {
  if (perPiece == kWholeSections) return {count};
  std::vector<std::size_t> ends;
  std::size_t weight = 0;
  for (std::size_t at = 0; at < count; ++at) {
    weight += weightOf(at);
    if (weight >= perPiece) {
      ends.push_back(at + 1);
      weight = 0;
    }
  }
  if (ends.empty() || ends.back() != count) ends.push_back(count);
  return ends;
}

template <typename IdT, typename RecordT>
std::vector<std::size_t> pieceEnds(const IdTable<IdT, RecordT>& reports, std::size_t perPiece) {
  return pieceEnds(reports.size(), perPiece,
                   [&](std::size_t at) { return lineWeight(reports[idAt<IdT>(at)]); });
}

std::vector<std::size_t> pieceEnds(const NameGroups& groups, std::size_t perPiece) {
  return pieceEnds(groups.size(), perPiece, [&](std::size_t group) {
    return 1 + (groups.ends[group] - groups.begin(group)) / kMembersPerLine;
  });
}

// The log's sections that have reports, cut into pieces in log order, with the groups of the
// grouped ones.
class LogPlan {
 public:
  LogPlan(const ReportBuilder& store, std::size_t perPiece) : store_(store) {
    const ReportRecords& reports = store.reports;
    if (!reports.nameErrors.empty()) names_ = groupByName(store, reports.nameErrors);
    if (!reports.unknownOperators.empty()) {
      generals_ = groupByName(store, reports.unknownOperators);
    }
    for (Section section : kSections) addPieces(section, sectionPieceEnds(section, perPiece));
  }

  const std::vector<LogPiece>& pieces() const { return pieces_; }

  template <typename Writer>
  void write(Writer& out, const LogPiece& piece) const {
    if (piece.opens) out << titleOf(piece.section);
    lines(out, piece.section, piece.begin, piece.end);
    if (piece.closes) out << '\n';
  }

 private:
  std::vector<std::size_t> sectionPieceEnds(Section section, std::size_t perPiece) const {
    const ReportRecords& reports = store_.reports;
    switch (section) {
      case Section::Names:
        return pieceEnds(names_, perPiece);
      case Section::Ranges:
        return pieceEnds(reports.rangeErrors, perPiece);
      case Section::Ports:
        return pieceEnds(reports.portErrors, perPiece);
      case Section::Races:
        return pieceEnds(reports.races, perPiece);
      case Section::Generals:
        return pieceEnds(generals_, perPiece);
    }
    return {};
  }

  void addPieces(Section section, const std::vector<std::size_t>& ends) {
    if (ends.empty() || ends.back() == 0) return;  // no reports
    std::size_t begin = 0;
    const std::size_t first = pieces_.size();
    for (std::size_t end : ends) {
      pieces_.push_back({section, begin, end, pieces_.size() == first, false});
      begin = end;
    }
    pieces_.back().closes = true;
  }

  // The lines [begin, end) of `section`: reports, or groups of a grouped section.
  template <typename Writer>
  void lines(Writer& out, Section section, std::size_t begin, std::size_t end) const {
    const ReportRecords& reports = store_.reports;
    switch (section) {
      case Section::Names:
        return groupLines(out, store_, names_, begin, end);
      case Section::Ranges:
        return plainLines(out, store_, reports.rangeErrors, begin, end);
      case Section::Ports:
        return plainLines(out, store_, reports.portErrors, begin, end);
      case Section::Races:
        return plainLines(out, store_, reports.races, begin, end);
      case Section::Generals:
        return groupLines(out, store_, generals_, begin, end);
    }
  }

  const ReportBuilder& store_;
  NameGroups names_;
  NameGroups generals_;
  std::vector<LogPiece> pieces_;
};

// The pieces a window holds per thread: the helpers sleep while it is full and go on when half
// of it is free, so it holds a few pieces a thread to keep every helper busy meanwhile.
constexpr std::size_t kPiecesPerThread = 4;

// The pieces composed on the helper threads a window of pieces ahead (so that only a window's
// text is held at once) and written in order.
void composeInParallel(const LogPlan& plan, BufferedWriter& out, const LogThreads& threads) {
  const std::vector<LogPiece>& pieces = plan.pieces();
  const std::size_t window = std::size_t{threads.threads} * kPiecesPerThread;
  std::vector<std::string> texts(window);
  auto make = [&](std::size_t piece, std::size_t slot) {
    StringWriter text(std::move(texts[slot]));
    plan.write(text, pieces[piece]);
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
  const LogPlan plan(store, threads.threads > 1 ? threads.linesPerPiece : kWholeSections);
  const std::vector<LogPiece>& pieces = plan.pieces();
  if (pieces.size() > 1 && threads.threads > 1) {
    composeInParallel(plan, out, threads);
  } else {
    for (const LogPiece& piece : pieces) plan.write(out, piece);
  }
  if (pieces.empty() && !store.syntaxErrors) out << kNoErrorsLine;
}

}  // namespace vornix
