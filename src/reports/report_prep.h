#pragma once

// Report preparation without the window: the scratch project tempproj.tsn (a copy of the master project
// holding the open project's events and VT rolls) and its [TEMP_REPORT] rows.

#include <QString>
#include <functional>
#include <vector>

#include "platform/dao/dao.h"

namespace strovel {

// The steps that rebuild the scratch project at `path` from gsMasterProjectPath and gdbProject, in order;
// the second opens it in gwsMain as `scratch`. Each step raises on failure.
std::vector<std::function<void()>> ScratchProjectSteps(const QString& path, dao::Database& scratch);

// Fills [TEMP_REPORT] (`tempReport`, an empty dynaset) from `events`: one row per event that is no tag
// placeholder, with its video codes (as stored with `hd`, else at the output rate), its roll group's total
// and `videoStandard`. The first pass converts the codes and sums each group; the second writes the rows in
// one transaction of gwsMain. A roll group is a run of events of one VT roll; its total is the sum of its
// converted durations at the output rate (the project's rate with `hd`), drop frame as the first event.
void FillTempReport(dao::Recordset& events, dao::Recordset& tempReport, bool hd, const QString& videoStandard);

} // namespace strovel
