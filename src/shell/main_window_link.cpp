// The main window's calls into the device link.
#include "shell/main_window_link.h"

#include "shell/main_window_hooks.h"
#include "shell/startup_steps.h"

namespace strovel {

namespace {
bool gShowChangeDeviceWarnings = true;
} // namespace

void StartDeviceLink() {}
void StartBroadcast() {}
void OpenNetworkPorts() {}
void ReleaseNetworkDevices() {}
void StopBroadcastQuietly() {}
bool& ShowChangeDeviceWarningsSwitch() {
    return gShowChangeDeviceWarnings;
}

void RunDeviceCommand(DeviceCommand) {
    ShowNotAvailable(QStringLiteral("Device command"));
}

} // namespace strovel
