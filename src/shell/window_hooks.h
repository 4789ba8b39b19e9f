#pragma once

#include <QString>
#include <functional>

namespace strovel {

// Windows and procedures of later subsystems that the shell (start-up, menus, projects) calls
// are reached through the hooks below. A subsystem installs its hook when it is built; while a
// hook is unset the caller skips the step with an I line naming it (RunWindowHook), so the
// program runs with the parts that exist. Add a hook here, next to its kind, when a caller
// needs one; never declare a second hook for the same window.
using WindowHook = std::function<void()>;

// Runs the hook when it is set; otherwise writes the I line "<name> not available yet" under the
// given module and procedure and returns false.
bool RunWindowHook(const WindowHook& hook, const QString& name, const QString& module, const QString& procedure);

// A window of a later subsystem that the shell opens and unloads. `show` shows it (over the main
// window, brought to the front and restored when it is open already; modally where its caller says
// so below); `unload` unloads it and releases its instance.
struct LaterWindow {
    WindowHook show;
    WindowHook unload;
};

// The configuration editor frmConfigDetail: `show` shows the open project's configuration modally
// (gbProjectConfig set, gbAddConfig clear) and returns when the user closes it.
inline LaterWindow gConfigDetailWindow;
// The event log frmEvents and the VT roll window frmVTRoll.
inline LaterWindow gEventsWindow;
inline LaterWindow gVTRollWindow;
// The daily-roll production window frmProduction (on the open daily-roll file; unloading it closes
// that file), the single-take production window frmProdSingle and the colour-decision window frmCDL.
inline LaterWindow gProductionWindow;
inline LaterWindow gProdSingleWindow;
inline LaterWindow gCDLWindow;
// The unit status window frmStatus.
inline LaterWindow gStatusWindow;
// The options window frmOptions: `show` shows it modally.
inline LaterWindow gOptionsWindow;
// The head-offset window frmHeadOffset, the film time-code head-offset window frmTCHeadOffset (its
// kind in the setup window's Tag) and the telecine parameters window frmParam: `show` shows them
// modally for gsCurrentTelecine (read-only while gbReadOnly is set).
inline LaterWindow gHeadOffsetWindow;
inline LaterWindow gTCHeadOffsetWindow;
inline LaterWindow gParametersWindow;

// Records the open windows and their places in the user INI ([Desktop]); the main window installs it.
inline WindowHook gSaveDesktop;

// The conversions of project and daily-roll files: bring the file at the path to the current layout,
// asking the user first; true when the file may be used. Installed by the conversions.
using ConversionHook = std::function<bool(const QString& path)>;
inline ConversionHook gUpdateProject;
inline ConversionHook gUpdateDaily;

} // namespace strovel
