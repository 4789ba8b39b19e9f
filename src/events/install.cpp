#include "events/install.h"

#include "events/frmevents.h"
#include "events/frmvtroll.h"
#include "shell/window_hooks.h"

namespace strovel {

void InstallEventLogWindows() {
    gEventsWindow = {[] { OpenEventLogWindow(); }, [] { UnloadEventLogWindow(); }};
    gVTRollWindow = {[] { OpenVTRollWindow(); }, [] { UnloadVTRollWindow(); }};
}

} // namespace strovel
