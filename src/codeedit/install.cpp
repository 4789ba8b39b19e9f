/*
 * Assigns two global hooks that forward to the dialogs; calling it again just stores the same
 * forwarding.
 */
#include "codeedit/install.h"

#include "codeedit/frmtimecode.h"
#include "codeedit/frmtimeedit.h"
#include "devicelink/link_host.h"
#include "events/event_hooks.h"

namespace strovel {

void InstallCodeEditWindows() {
    gEventLogHooks.showTimeEdit = [](frmEventDetail& editor) { ShowTimeEdit(editor); };
    gfnShowSetCodes = [] { ShowSetCodes(); };
}

} // namespace strovel
