/*
 * Sets the three update hooks to the project, daily and user database conversions.
 */
#include "database/convert/update.h"
#include "database/convert/update_user.h"
#include "shell/main_window_hooks.h"
#include "shell/window_hooks.h"

namespace strovel {

void InstallFileConversions() {
    gUpdateProject = Update_PROJECT;
    gUpdateDaily = Update_DAILY;
    gUpdateUserDatabase = Update_TSANUSER;
}

} // namespace strovel
