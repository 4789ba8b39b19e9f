#pragma once

// What the main window asks of the device link and of the projects: the few calls of its load,
// its shut-down, its menus and toolbar, gathered here.

#include <QString>

namespace strovel {

// Load: decides whether network communication is enabled and opens the discovery and
// colour-decision sockets.
void OpenNetworkPorts();
// Shut-down: releases the network units' ownership and closes their sockets.
void ReleaseNetworkDevices();
// Stops the unit's broadcast stream ("Select") without a communications box.
void StopBroadcastQuietly();
// The user's switch of device-change warnings.
bool& ShowChangeDeviceWarningsSwitch();
// The project folder setting (program INI [Directories] ProjectDir).
QString& ProjectFolderSetting();

// Projects: close the open project (saving the desktop when asked), the recent list at start
// and exit.
void CloseOpenProject();
void LoadRecentProjectList();
void SaveRecentProjectList();

} // namespace strovel

namespace strovel {

// Menu and toolbar actions that belong to the projects and their windows.
enum class ProjectCommand {
    New,
    Open,
    Close,
    SaveAs,
    NewDaily,
    OpenDaily,
    CloseDaily,
    ImportDaily,
    Information,
    Configuration,
    VTRolls,
    EventLog,
    Production,
    ColourDecisions,
    Options,
};
void RunProjectCommand(ProjectCommand command);
// A recent-project entry of the File menu (0 to 8).
void OpenRecentProject(int index);
// The Encoder status window: shown (brought to the front) or unloaded.
void ShowStatusWindow(bool show);

// Menu and toolbar actions that send device commands.
enum class DeviceCommand {
    SetCodes,
    TelecineSetups,
    RunHold,
    ArriJam,
    MatrixJam,
    ArriJamMenu,
    LoadFilm,
    GrabKeyKode,
    DummyGrabKeyKode,
    GrabFilmTimeCode,
    CharacterWindows,
    UpgradeFirmware,
    UploadParameterFile,
};
void RunDeviceCommand(DeviceCommand command);

} // namespace strovel
