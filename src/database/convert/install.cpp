#include "database/convert/update.h"
#include "shell/window_hooks.h"

namespace strovel {

void InstallFileConversions() {
    gUpdateProject = Update_PROJECT;
    gUpdateDaily = Update_DAILY;
}

} // namespace strovel
