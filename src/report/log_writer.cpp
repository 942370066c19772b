#include "report/log_writer.h"

#include <algorithm>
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

// Where the pieces of about `perPiece` lines' weight begin, and the end: consecutive reports,
// a line longer than a piece alone in its own.
template <typename IdT, typename RecordT>
std::vector<std::size_t> pieceBounds(const IdTable<IdT, RecordT>& reports, std::size_t perPiece) {
  std::vector<std::size_t> bounds{0};
  std::size_t weight = 0;
  for (auto [id, record] : reports.enumerate()) {
    weight += lineWeight(record);
    if (weight >= perPiece) {
      bounds.push_back(indexOf(id) + 1);
      weight = 0;
    }
  }
  if (bounds.back() != reports.size()) bounds.push_back(reports.size());
  return bounds;
}

class SectionWriter {
 public:
  SectionWriter(const ReportBuilder& store, std::ostream& log, const LogThreads& threads)
      : store_(store), out_(log), threads_(threads) {}

  // The title, a line per report and an empty line; nothing for an empty list. True when
  // nothing was written.
  template <typename IdT, typename RecordT>
  bool plain(std::string_view title, const IdTable<IdT, RecordT>& reports) {
    if (reports.empty()) return true;
    out_ << title;
    const std::vector<std::size_t> bounds = threads_.threads > 1
                                                ? pieceBounds(reports, threads_.linesPerPiece)
                                                : std::vector<std::size_t>{0, reports.size()};
    if (bounds.size() > 2) {
      composeInParallel(reports, bounds);
    } else {
      for (auto [id, record] : reports.enumerate()) line(out_, store_, record);
    }
    out_ << '\n';
    return false;
  }

  // The title, a line per distinct unrecognized name in byte order listing the element of every
  // report of that name (in list order), and an empty line; nothing for an empty list.
  template <typename IdT>
  bool grouped(std::string_view title, const IdTable<IdT, NameErrorRecord>& reports) {
    if (reports.empty()) return true;
    out_ << title;
    std::vector<std::uint32_t> groupOf(reports.size());
    std::vector<Symbol> names;
    std::vector<std::uint32_t> sizes;
    SymbolMap groups;
    for (auto [id, record] : reports.enumerate()) {
      const Symbol name = store_.program.operands[record.site].name;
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
    for (Symbol name : names) texts.push_back(store_.symbols.str(name));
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
      out_ << texts[group] << kElementSeparator;
      for (std::uint32_t end = at + sizes[group]; at < end; ++at) {
        writeSymbol(out_, store_, elements[at]);
        out_ << ' ';
      }
      out_ << '\n';
    }
    out_ << '\n';
    return false;
  }

  BufferedWriter& out() { return out_; }

 private:
  // The lines in the pieces between `bounds`, composed on the helper threads a window of pieces
  // ahead (so that only a window's text is held at once) and written in order.
  template <typename IdT, typename RecordT>
  void composeInParallel(const IdTable<IdT, RecordT>& reports,
                         const std::vector<std::size_t>& bounds) {
    const std::size_t pieces = bounds.size() - 1;
    const std::size_t window = std::size_t{threads_.threads} + kPiecesAhead;
    std::vector<std::string> texts(window);
    for (std::string& text : texts) text.reserve(threads_.linesPerPiece * kUsualLine);
    auto make = [&](std::size_t piece, std::size_t slot) {
      StringWriter text(std::move(texts[slot]));
      for (std::size_t at = bounds[piece]; at < bounds[piece + 1]; ++at) {
        line(text, store_, reports[idAt<IdT>(at)]);
      }
      texts[slot] = text.take();
    };
    auto take = [&](std::size_t, std::size_t slot) { out_.write(texts[slot]); };
    produceInOrder(pieces, threads_.threads, window, make, take, threads_.workers);
  }

  // The pieces a window holds beyond one per thread: the writer takes a piece faster than a
  // helper makes one, so a few more keep every helper busy.
  static constexpr std::size_t kPiecesAhead = 2;
  // Bytes reserved a line for a piece's text (most lines are shorter).
  static constexpr std::size_t kUsualLine = 128;

  const ReportBuilder& store_;
  BufferedWriter out_;
  const LogThreads& threads_;
};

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
  const ReportRecords& reports = store.reports;
  SectionWriter sections(store, log, threads);
  const bool noNames = sections.grouped(kNamesTitle, reports.nameErrors);
  const bool noRanges = sections.plain(kRangesTitle, reports.rangeErrors);
  const bool noPorts = sections.plain(kPortsTitle, reports.portErrors);
  const bool noRaces = sections.plain(kRacesTitle, reports.races);
  const bool noGenerals = sections.grouped(kGeneralsTitle, reports.unknownOperators);
  const bool clean = noNames && noRanges && noPorts && noRaces && noGenerals;
  if (clean && !store.syntaxErrors) sections.out() << kNoErrorsLine;
}

}  // namespace vornix
