/*
 * Runs the two window installers, then assigns two global hooks, through which ShowCDLEdit and
 * NewDevaFile can be called.
 */
#include "production/metadata_install.h"

#include "events/event_hooks.h"
#include "production/deva_log.h"
#include "production/frmcdl.h"
#include "production/frmcdledit.h"
#include "production/prod_metadata.h"
#include "shell/main_window_hooks.h"

namespace strovel {

void InstallProductionMetadata() {
    InstallProductionWindow();
    InstallCDLWindow();
    gEventLogHooks.showCDLEdit = ShowCDLEdit;
    gNewDevaFile = NewDevaFile;
}

} // namespace strovel
