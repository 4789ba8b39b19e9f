// The main window's calls into the device link and the projects.
#include "shell/main_window_link.h"

#include "devicelink/link_state.h"
#include "foundation/logging.h"
#include "shell/main_window_hooks.h"
#include "shell/startup_steps.h"

namespace strovel {

namespace {
bool gShowChangeDeviceWarnings = true;
void Pending(const char* what) {
    ShowNotAvailable(QLatin1String(what));
}
} // namespace

void StartDeviceLink() {}
void StartBroadcast() {}
void OpenNetworkPorts() {}
void ReleaseNetworkDevices() {}
void StopBroadcastQuietly() {}
bool& ShowChangeDeviceWarningsSwitch() {
    return gShowChangeDeviceWarnings;
}
QString& ProjectFolderSetting() {
    static QString folder;
    return folder;
}
void CloseOpenProject() {}
void LoadRecentProjectList() {}
void SaveRecentProjectList() {}
void RunProjectCommand(ProjectCommand) {
    Pending("Project");
}
void OpenRecentProject(int) {
    Pending("Project");
}
void ShowStatusWindow(bool) {}
void RunDeviceCommand(DeviceCommand) {
    Pending("Device command");
}

} // namespace strovel
