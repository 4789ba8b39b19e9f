#pragma once

namespace strovel {

// Installs the event log, the VT Rolls window, list cleaning and comment removal into the shell's
// hooks, so that the project and the main window's menus reach them.
void InstallEventLogWindows();

} // namespace strovel
