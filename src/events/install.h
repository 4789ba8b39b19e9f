#pragma once

namespace strovel {

// Installs the event log and the VT Rolls window into the shell's window hooks, so that the project
// and the main window's menus open and unload them.
void InstallEventLogWindows();

} // namespace strovel
