/*
 * Points the shell's hooks and the editor's apply hook at their functions; call it before any of
 * those hooks is used, since it is what fills them.
 */
#include "configuration/config_install.h"

#include "configuration/config_apply.h"
#include "configuration/frmconfig.h"
#include "configuration/frmconfigdetail.h"
#include "shell/main_window_hooks.h"
#include "shell/window_hooks.h"

namespace strovel {

void InstallConfigurationWindows() {
    gConfigDetailWindow.show = ShowConfigurationEditor;
    gConfigDetailWindow.unload = UnloadConfigurationEditor;
    gConfigurationListWindow = ShowConfigurationLibrary;
    frmConfigDetail::ApplyConfiguration = ApplyConfiguration;
}

} // namespace strovel
