/*
 * Fills the shell's hooks with lambdas that forward to the event log code, so callers reach it
 * without including its headers.
 */
#include "events/install.h"

#include "events/frmcleanlist.h"
#include "events/frmevents.h"
#include "events/frmvtroll.h"
#include "shell/main_window_hooks.h"
#include "shell/window_hooks.h"

namespace strovel {

void InstallEventLogWindows() {
    gEventsWindow = {[] { OpenEventLogWindow(); }, [] { UnloadEventLogWindow(); }};
    gVTRollWindow = {[] { OpenVTRollWindow(); }, [] { UnloadVTRollWindow(); }};
    gCleanEventListWindow = [] { ShowCleanEventList(); };
    gRemoveComments = [] { RemoveEventComments(); };
    gVTRollChosen = [] {
        const frmEvents* log = EventLogWindow();
        // Neither -1 (no selection) nor row 0 counts as a chosen roll.
        return log && log->cmbVTRoll.ListIndex() >= 1;
    };
}

} // namespace strovel
