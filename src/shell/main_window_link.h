#pragma once

// What the main window asks of the device link: the few calls of its load, its shut-down, its
// menus and toolbar, gathered here.

#include <QString>

#include "shell/project_commands.h"

namespace strovel {

// Load: connects the link's receive events, timers and device buttons to the main window's
// port, sockets and controls; the shut-down (ReleaseNetworkDevices) disconnects them.
void ConnectDeviceLink();
void DisconnectDeviceLink();
// Load: decides whether network communication is enabled and opens the discovery and
// colour-decision sockets.
void OpenNetworkPorts();
// Shut-down: releases the network units' ownership, closes their sockets and disconnects the link.
void ReleaseNetworkDevices();
// Stops the unit's broadcast stream ("Select") without a communications box.
void StopBroadcastQuietly();

// Menu and toolbar actions that send device commands.
enum class DeviceAction {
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
void RunDeviceCommand(DeviceAction action);

} // namespace strovel
