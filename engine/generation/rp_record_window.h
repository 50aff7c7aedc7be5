// How many records a pass keeps in memory behind the current one of each dataset it walks.
// A pass itself only ever steps back one record (to print group footers with the last
// record of the group), so the current and the previous record are enough; a report
// whose events run code (a script's handlers) may move any dataset anywhere, and keeps
// every record. A dataset moved back further than it kept still answers correctly (it
// runs its cursor again), only more slowly.
#pragma once

class TReport;

namespace rprecordwindow {

// The current record and the one before it.
constexpr int kForwardOnly = 2;
// 0: every record fetched stays.
constexpr int kKeepAll = 0;

// True when a handler of the report, of one of its bands or of one of its text controls
// is bound, so that code of the report's own runs during the pass.
bool runsEventCode(const TReport& report);

// The records each dataset of a pass over the report keeps: kForwardOnly or kKeepAll.
int recordsToKeep(const TReport& report);

} // namespace rprecordwindow
