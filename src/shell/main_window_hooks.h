#pragma once

// Windows and procedures of later subsystems that the main window's menus, toolbar and start-up
// call. Each subsystem sets its hook when it is built; an unset hook makes the caller say that the
// window is not available yet (ShowNotAvailable) and go on.

#include <QString>
#include <functional>

#include "shell/window_hooks.h"

namespace strovel {

// Reports: the "Report/Export Interface" window, modal, for reports (True) or export (False).
inline std::function<void(bool reportMode)> gReportWindow;
// The "Telecine Setups" window, modal.
inline WindowHook gTelecineSetupsWindow;
// The "System Configurations" list, modal.
inline WindowHook gConfigurationListWindow;
// The "KeyKode Reader" window: shown (True) or hidden (False); hiding creates it hidden.
inline std::function<void(bool show)> gKeyKodeReaderWindow;
// The "Import Interface" window, modal, reading the file from the main window's Tag.
inline WindowHook gImportWindow;
// File > New Deva File.
inline WindowHook gNewDevaFile;
// The "Clean Event List" window, modal, and the event log's removal of comments.
inline WindowHook gCleanEventListWindow;
inline WindowHook gRemoveComments;
// Tools > Activate Remote Link.
inline WindowHook gActivateRemoteLink;
// The unit firmware check of the start ("Select" state, confirmed unit).
inline WindowHook gCheckFirmwareVersions;
// Brings the user database to the current version; True when it is current on return. The start
// fails when it is not installed.
inline std::function<bool()> gUpdateUserDatabase;
// Whether the event log's VT roll list has a roll chosen (File > Export asks for one first).
inline std::function<bool()> gVTRollChosen;

// The message of a menu item whose window is not built yet.
void ShowNotAvailable(const QString& window);
// Runs the hook, or says that the window is not available yet.
void RunOrSayNotAvailable(const WindowHook& hook, const QString& window);

} // namespace strovel
