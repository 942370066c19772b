#include "analysis/report_records.h"

namespace vornix {
namespace {

template <typename IdT, typename RecordT>
void appendAll(IdTable<IdT, RecordT>& into, const IdTable<IdT, RecordT>& from) {
  for (auto [id, record] : from.enumerate()) into.append(record);
}

}  // namespace

void ReportRecords::append(const ReportRecords& later) {
  appendAll(nameErrors, later.nameErrors);
  appendAll(rangeErrors, later.rangeErrors);
  appendAll(portErrors, later.portErrors);
  appendAll(unknownOperators, later.unknownOperators);
  const std::size_t memberBase = raceMembers.size();
  appendAll(raceMembers, later.raceMembers);
  for (auto [id, race] : later.races.enumerate()) {
    RaceRecord moved = race;
    moved.members.first = nextId(race.members.first, memberBase);
    races.append(moved);
  }
}

}  // namespace vornix
