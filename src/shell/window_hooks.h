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

} // namespace strovel
