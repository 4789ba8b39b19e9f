#pragma once

namespace strovel {

// Installs the firmware windows in the hooks of Tools > Upgrade Firmware and Tools > UpLoad
// Parameter File, the upload window's terminal pane in the serial receive handler's hook, and the
// minimum-firmware check in the start's and the options window's hook.
void InstallFirmwareWindows();

} // namespace strovel
