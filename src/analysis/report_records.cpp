#include "analysis/report_records.h"

namespace vornix {

void ReportRecords::append(ReportRecords&& later) {
  nameErrors.append(std::move(later.nameErrors));
  rangeErrors.append(std::move(later.rangeErrors));
  portErrors.append(std::move(later.portErrors));
  unknownOperators.append(std::move(later.unknownOperators));
  const std::size_t memberBase = raceMembers.size();
  raceMembers.append(std::move(later.raceMembers));
  const RaceId firstRace = races.append(std::move(later.races));
  for (RaceId id : spanFrom(firstRace, races.nextFree())) {
    IdSpan<RaceMemberId>& members = races[id].members;
    members.first = nextId(members.first, memberBase);
  }
}

}  // namespace vornix
